/*
 * Turns a barrel outline given by points into panels scaled by width and rise, and sums their
 * surface width, area and first moment at a water level. The constructor fixes the rise, width,
 * panels and outline id. ComputeSequentDepth hands the section to the outline solver with a work
 * record, from which GetFroudeNumber then reads. SetUpstreamDepth changes just the depth, so one
 * calculator can serve many depths on the same panels.
 */
#include "engine/comp_sequent_depth/sd_user_defined.h"

#include <algorithm>
#include <cmath>

#include "foundation/numbers/bits_register.h"

namespace comp_sequent_depth {

SDUserDefined::SDUserDefined(const std::vector<double>& stations,
                             const std::vector<double>& bottoms, const std::vector<double>& tops,
                             double discharge, double upstreamDepth)
    : SDComp(0.0, discharge, upstreamDepth),
      m_stations(stations),
      m_bottoms(bottoms),
      m_tops(tops) {
  // Lists of unequal length are cut to the shortest.
  const std::size_t n = std::min({m_stations.size(), m_bottoms.size(), m_tops.size()});
  double rise = 0.0;
  for (std::size_t i = 0; i < n; ++i) rise = std::max(rise, m_tops[i] - m_bottoms[i]);
  // The base was given a rise of 0; the real one must be set before BuildPanels divides by it.
  m_rise = rise;

  double largest = 0.0;
  double smallest = n > 0 ? m_stations[0] : 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    largest = std::max(largest, m_stations[i]);
    smallest = std::min(smallest, m_stations[i]);
  }
  m_width = largest - smallest;
  m_numPoints = static_cast<std::int64_t>(n);
  BuildPanels();
  // One list per thread: a calculator is built for every profile.
  thread_local std::vector<double> outline;
  // Three runs of equal length n, so outlines with different points cannot join into the same
  // list.
  outline.assign(m_stations.begin(), m_stations.begin() + n);
  outline.insert(outline.end(), m_bottoms.begin(), m_bottoms.begin() + n);
  outline.insert(outline.end(), m_tops.begin(), m_tops.begin() + n);
  thread_local BitsRegister known;
  m_outlineId = known.IdOf(outline);
}

void SDUserDefined::SetUpstreamDepth(double y) { m_upstreamDepth = y; }

double SDUserDefined::GetFroudeNumber() { return m_work.froude; }

// The outline is fixed at construction, so its panels are built once there.
void SDUserDefined::BuildPanels() {
  const std::size_t panels = m_numPoints > 1 ? static_cast<std::size_t>(m_numPoints - 1) : 0;
  for (std::vector<double>* v : {&m_stationsN, &m_bottomLow, &m_bottomHigh, &m_topLow, &m_topHigh})
    v->reserve(panels);
  for (std::int64_t i = 1; i < m_numPoints; ++i) {
    m_stationsN.push_back(m_stations[i - 1] / m_width);
    // Panel expects the lower end first; mirroring a sloped edge leaves the sums unchanged.
    m_bottomLow.push_back(std::min(m_bottoms[i - 1], m_bottoms[i]) / m_rise);
    m_bottomHigh.push_back(std::max(m_bottoms[i - 1], m_bottoms[i]) / m_rise);
    m_topLow.push_back(std::min(m_tops[i - 1], m_tops[i]) / m_rise);
    m_topHigh.push_back(std::max(m_tops[i - 1], m_tops[i]) / m_rise);
  }
}

namespace {

struct PanelValues {
  double width = 0.0;
  double area = 0.0;
  double moment = 0.0;
};

// The cases climb with y from dry to full. A flat bottom or top never reaches the division by its
// zero height difference: with b1 = b2, a y above b1 is also above b2.
PanelValues Panel(double dx, double b1, double b2, double t1, double t2, double y) {
  PanelValues v;
  if (y <= b1) return v;
  if (y <= b2) {
    const double h = y - b1;
    v.width = dx * h / (b2 - b1);
    v.area = dx * h / (b2 - b1) * 0.5 * h;
    v.moment = dx * h * h * h / (6.0 * (b2 - b1));
    return v;
  }
  const double h1 = y - b1;
  const double h2 = y - b2;
  const double trapezoidMoment = (h1 * h1 + h2 * h1 + h2 * h2) * dx / 6.0;
  if (y <= t1) {
    v.width = dx;
    v.area = dx * 0.5 * (h2 + h1);
    v.moment = trapezoidMoment;
    return v;
  }
  if (y <= t2) {
    // Width of the part where water already touches the top. With dx = 0.2, t1 = 0.8, t2 = 1.0 and
    // y = 0.9 it is 0.1, and the area loses 0.1 * 0.1 * 0.5 = 0.005.
    const double dryWedge = dx - (t2 - y) * dx / (t2 - t1);
    v.width = dx * (t2 - y) / (t2 - t1);
    v.area = (h2 + h1) * dx * 0.5 - dryWedge * (y - t1) * 0.5;
    v.moment = trapezoidMoment - dryWedge * (y - t1) * (y - t1) / 6.0;
    return v;
  }
  // A full panel has no free surface, so width stays 0, while the moment still grows with y above
  // the crown.
  v.area = dx * 0.5 * (t1 + t2 - b2 - b1);
  v.moment = (b1 * b1 + b1 * b2 + b2 * b2 + 3.0 * y * (t1 + t2 - b2 - b1) -
              (t1 * t1 + t1 * t2 + t2 * t2)) *
             dx / 6.0;
  return v;
}

}  // namespace

// The panel between the last two points is left out: the caller repeats the
// last point, so that panel has no width.
SDUserDefined::SectionSums SDUserDefined::Sums(double y) const {
  SectionSums sums;
  // Stopping at i + 2 also keeps m_stationsN[i + 1] in range, as it holds one entry fewer than the
  // points.
  for (std::int64_t i = 0; i + 2 < m_numPoints; ++i) {
    const double dx = m_stationsN[i + 1] - m_stationsN[i];
    const PanelValues v = Panel(dx, m_bottomLow[i], m_bottomHigh[i], m_topLow[i], m_topHigh[i], y);
    sums.width += v.width;
    sums.area += v.area;
    sums.moment += v.moment;
  }
  return sums;
}

double SDUserDefined::TopWidth(double y) const { return Sums(y).width; }
double SDUserDefined::Area(double y) const { return Sums(y).area; }
double SDUserDefined::FirstMoment(double y) const { return Sums(y).moment; }

void SDUserDefined::Levels::operator()(double y, double& area, double& moment) const {
  const SectionSums sums = m_section.Sums(y);
  area = sums.area;
  moment = sums.moment;
}

double SDUserDefined::ComputeSequentDepth() {
  return detail::ComputeOutlineSequentDepth(*this, m_width, m_rise, m_discharge, m_upstreamDepth,
                                            m_work);
}

}  // namespace comp_sequent_depth
