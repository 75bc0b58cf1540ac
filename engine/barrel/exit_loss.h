#pragma once
// The exit loss of a barrel that flows full at its outlet, shared by the full-barrel loss
// and the pressure reach of a march from the outlet.

#include <algorithm>

// The standard method loses the barrel's whole velocity head V^2/2g at the exit; the USU
// method loses max(V - Vtw, 0)^2/2g, the rest being carried on by the moving channel (a
// channel faster than the barrel saves the whole velocity head, no more). That saving lowers
// the outlet's grade line, but not below the crown of a drowned outlet, which would then no
// longer flow full: it is held to the outlet's submergence (ft of tailwater over the crown).
// So it grows from nothing as the tailwater rises past the crown, where a free-surface
// outlet (which leaves at the tailwater depth with its whole velocity head) hands over to a
// full one, and a still tailwater (Vtw = 0) or a free outlet loses what the standard method
// loses. Heads in ft, velocities in ft/s; twoG the formula's own 2g.
inline double UsuExitLoss(double barrelVelocity, double channelVelocity, double crownSubmergence,
                          double twoG) {
  const double v = barrelVelocity;
  const double kept = std::max(v - std::max(channelVelocity, 0.0), 0.0);
  return std::max(kept * kept / twoG, v * v / twoG - std::max(crownSubmergence, 0.0));
}
