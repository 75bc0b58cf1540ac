#pragma once

class EQV7CulvertCalcs;

namespace comp_sequent_depth {

class SDUserDefined;

// Barrel values the shape dispatch reads.
struct BarrelShape {
  int shapeCode = 0;
  double span = 0.0;          // ft
  double rise = 0.0;          // ft
  double bottomRadius = 0.0;  // ft, "Br"
  double cornerRadius = 0.0;  // ft, "Cr"
  double topRadius = 0.0;     // ft, "Tr"
};

// Sequent depth (ft) of an upstream depth in one barrel, chosen by shape code:
// circular (1, with the run's rise), box (2, 10, 11), elliptical (3), pipe arch (4),
// and the run's outline calculator for every outline-defined code (5 to 9, 12 and
// above). froude receives the upstream Froude number. A depth of 0 or less gives 0
// and Froude 0; a code without a calculator gives 0 and leaves froude alone.
double ComputeSequentDepthForShape(const BarrelShape& barrel, double runRise, double discharge,
                                   double depth, SDUserDefined* userShape, double& froude);

BarrelShape BarrelShapeOf(const EQV7CulvertCalcs& culvert);

double ComputeSequentDepthForCulvert(const EQV7CulvertCalcs& culvert, double runRise,
                                     double discharge, double depth, SDUserDefined* userShape,
                                     double& froude);

}  // namespace comp_sequent_depth
