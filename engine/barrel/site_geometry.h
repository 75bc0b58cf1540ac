#pragma once
// Where embankment-toe data put the barrel's ends, for the input check as for the run.

class SiteData;

// True when the embankment of the toe data holds a barrel of the rise (ft): its crown meets
// each embankment face between the toes, the upstream face before the downstream one. Toes too
// close for the rise and the faces' slopes, or a face flatter than the barrel, hold none.
bool EmbankmentHoldsBarrel(const SiteData& site, double rise);

// Horizontal distance (ft) between those ends, where each face meets the crown; negative where
// they cross. The offsets of the ends from their toes depend on the toes' slope alone.
double EmbankmentBarrelEndDistance(const SiteData& site, double rise);

// Stations (ft) of the barrel's inlet and outlet ends, where its crown meets the upstream and
// the downstream face. A broken-back barrel (type 1 or 2) meets each face along its end
// segment, whose inverts the run takes; a straight one along the line between the toes.
struct BarrelEndStations {
  double inlet;
  double outlet;
};
BarrelEndStations EmbankmentBarrelEndStations(const SiteData& site, int brokenBackType,
                                              double rise);
