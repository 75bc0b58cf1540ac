#include "engine/comp_sequent_depth/sequent_dispatch.h"

#include "foundation/numbers/bits_memo.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/comp_sequent_depth/sd_arc_outline.h"
#include "engine/comp_sequent_depth/sd_circular.h"
#include "engine/comp_sequent_depth/sd_rect.h"
#include "engine/comp_sequent_depth/sd_user_defined.h"

namespace comp_sequent_depth {

namespace {

// Shape 11 is a box (span by rise) like code 2: it has no outline of its own.
bool IsOutlineCode(int code) { return (code >= 5 && code <= 9) || code >= 12; }

}  // namespace

double ComputeSequentDepthForShape(const BarrelShape& barrel, double runRise, double discharge,
                                   double depth, SDUserDefined* userShape, double& froude) {
  const int code = barrel.shapeCode;
  const bool known = (code >= 1 && code <= 4) || code == 10 || code == 11 ||
                     (IsOutlineCode(code) && userShape != nullptr);
  if (!known) return 0.0;
  if (!(depth > 0.0)) {
    froude = 0.0;
    return 0.0;
  }
  double sequent = 0.0;
  switch (code) {
    case 1: {
      // The circle's sequent depth and Froude number follow from the diameter, the flow
      // and the depth alone (the search's starting point never changes its answer);
      // the jump searches ask for the same march points again and again.
      thread_local BitsMemo<3, 2, 16> found;
      const BitsMemo<3, 2, 16>::Key key{runRise, discharge, depth};
      if (const auto* kept = found.Find(key)) {
        froude = (*kept)[1];
        return (*kept)[0];
      }
      SDCircular calc(runRise, discharge, depth);
      sequent = calc.ComputeSequentDepth();
      froude = calc.GetFroudeNumber();
      found.Keep(key, {sequent, froude});
      break;
    }
    case 2:
    case 10:
    case 11: {
      SDRect calc(barrel.span, barrel.rise, discharge, depth);
      sequent = calc.ComputeSequentDepth();
      froude = calc.GetFroudeNumber();
      break;
    }
    case 3: {
      SDEllipticalComplex calc(barrel.span, barrel.rise, barrel.bottomRadius, barrel.cornerRadius,
                               discharge, depth);
      sequent = calc.ComputeSequentDepth();
      froude = calc.GetFroudeNumber();
      break;
    }
    case 4: {
      SDPipeArch calc(barrel.span, barrel.rise, barrel.bottomRadius, barrel.cornerRadius,
                      barrel.topRadius, discharge, depth);
      sequent = calc.ComputeSequentDepth();
      froude = calc.GetFroudeNumber();
      break;
    }
    default: {
      // An outline's answer follows from its points, its flow and the depth alone, and the
      // profiles of one analysis build the same outline again and ask for the same depths.
      thread_local BitsMemo<3, 2, 16> found;
      const BitsMemo<3, 2, 16>::Key key{userShape->OutlineId(), userShape->GetFlow(), depth};
      if (const auto* kept = found.Find(key)) {
        froude = (*kept)[1];
        return (*kept)[0];
      }
      userShape->SetUpstreamDepth(depth);
      sequent = userShape->ComputeSequentDepth();
      froude = userShape->GetFroudeNumber();
      found.Keep(key, {sequent, froude});
      break;
    }
  }
  return sequent;
}

BarrelShape BarrelShapeOf(const EQV7CulvertCalcs& culvert) {
  BarrelShape b;
  b.shapeCode = culvert.m_shapeCode;
  b.span = culvert.m_span;
  b.rise = culvert.m_rise;
  b.bottomRadius = culvert.m_bottomRadius;
  b.cornerRadius = culvert.m_cornerRadius;
  b.topRadius = culvert.m_topRadius;
  return b;
}

double ComputeSequentDepthForCulvert(const EQV7CulvertCalcs& culvert, double runRise,
                                     double discharge, double depth, SDUserDefined* userShape,
                                     double& froude) {
  return ComputeSequentDepthForShape(BarrelShapeOf(culvert), runRise, discharge, depth, userShape,
                                     froude);
}

}  // namespace comp_sequent_depth
