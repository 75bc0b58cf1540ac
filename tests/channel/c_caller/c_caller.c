/* A C11 caller of the installed channel library, built with the C compiler against the
 * installed header and pkg-config file only. Exit 0 when every check holds; each failure is
 * named on standard error. */
#include <channel_exports.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

static int g_failures = 0;

static void Check(bool a_ok, const char* a_what) {
  if (!a_ok) {
    fprintf(stderr, "failed: %s\n", a_what);
    ++g_failures;
  }
}

int main(void) {
  /* A rectangle 10 ft wide at 2 ft depth, slope 0.001, n 0.015: area 20 ft2, perimeter 14 ft,
   * Manning's flow 1.486/n A R^(2/3) S^(1/2). */
  const bool computeFlow = true;
  const int rectangle = QV7_CHANNEL_RECTANGULAR;
  const double z = 0.0, width = 10.0, diameter = 0.0, slope = 0.001, n = 0.015;
  double depth = 2.0, flow = 0.0, perimeter = -1.0, radius = -1.0, velocity = -1.0, top = -1.0;
  const double q = 1.486 / 0.015 * 20.0 * pow(20.0 / 14.0, 2.0 / 3.0) * sqrt(0.001);

  Check(ComputeChannelWithConst(&computeFlow, &rectangle, &z, &z, &width, &diameter, &slope, &n,
                                &depth, &flow, &perimeter, &radius, &velocity, &top),
        "the rectangle computes");
  Check(fabs(flow - q) < q * 1e-9, "the rectangle's flow is Manning's");
  Check(perimeter == 14.0 && top == 10.0, "perimeter 14 ft, top width 10 ft");
  Check(fabs(radius - 20.0 / 14.0) < 1e-12 && fabs(velocity - q / 20.0) < 1e-9,
        "hydraulic radius A/P and velocity Q/A");
  Check(ComputeChannel(computeFlow, rectangle, z, z, width, diameter, slope, n, 2.0, 0.0, 0.0, 0.0,
                       0.0, 0.0),
        "ComputeChannel computes the same rectangle");

  /* Depth from flow on a trapezoid with 2:1 (H:V) banks gives back the depth it came from. */
  {
    const int trapezoid = QV7_CHANNEL_TRAPEZOIDAL;
    const double banks = 2.0, base = 6.0;
    double d = 1.5, qt = 0.0, p = 0.0, r = 0.0, v = 0.0, t = 0.0;
    Check(ComputeChannelWithConst(&computeFlow, &trapezoid, &banks, &banks, &base, &diameter,
                                  &slope, &n, &d, &qt, &p, &r, &v, &t),
          "the trapezoid computes");
    Check(t == base + 2.0 * banks * 1.5, "the trapezoid's top width b + 2 z y");
    {
      const bool fromFlow = false;
      double back = 0.0, given = qt, p2 = 0.0, r2 = 0.0, v2 = 0.0, t2 = 0.0;
      Check(ComputeChannelWithConst(&fromFlow, &trapezoid, &banks, &banks, &base, &diameter, &slope,
                                    &n, &back, &given, &p2, &r2, &v2, &t2),
            "the trapezoid's depth from its flow computes");
      Check(fabs(back - 1.5) < 1e-3, "the depth from the flow is the depth it came from");
    }
  }

  /* NaN or infinity in any value read: false, and nothing written. */
  {
    const double values[] = {NAN, INFINITY, -INFINITY};
    size_t k;
    for (k = 0; k < sizeof values / sizeof values[0]; ++k) {
      const double bad = values[k];
      double d = 2.0, f = 0.0, p = -1.0, r = -1.0, v = -1.0, t = -1.0;
      double dNan = bad;
      Check(!ComputeChannelWithConst(&computeFlow, &rectangle, &z, &z, &width, &diameter, &slope,
                                     &bad, &d, &f, &p, &r, &v, &t),
            "a non-finite n gives false");
      Check(!ComputeChannelWithConst(&computeFlow, &rectangle, &z, &z, &bad, &diameter, &slope, &n,
                                     &d, &f, &p, &r, &v, &t),
            "a non-finite width gives false");
      Check(!ComputeChannelWithConst(&computeFlow, &rectangle, &z, &z, &width, &diameter, &slope,
                                     &n, &dNan, &f, &p, &r, &v, &t),
            "a non-finite depth gives false");
      Check(!ComputeChannel(computeFlow, rectangle, z, z, width, diameter, bad, n, 2.0, 0.0, 0.0,
                            0.0, 0.0, 0.0),
            "ComputeChannel with a non-finite slope gives false");
      Check(d == 2.0 && f == 0.0 && p == -1.0 && r == -1.0 && v == -1.0 && t == -1.0,
            "a refused call writes nothing");
      Check(memcmp(&dNan, &bad, sizeof bad) == 0, "a refused call leaves the given depth");
    }
  }

  /* The codes the header names are the library's: a circle needs its diameter. */
  {
    const int circle = QV7_CHANNEL_CIRCULAR;
    const double pipe = 4.0;
    double d = 1.0, f = 0.0, p = 0.0, r = 0.0, v = 0.0, t = 0.0;
    Check(!ComputeChannelWithConst(&computeFlow, &circle, &z, &z, &width, &diameter, &slope, &n, &d,
                                   &f, &p, &r, &v, &t),
          "a circle without a diameter gives false");
    Check(ComputeChannelWithConst(&computeFlow, &circle, &z, &z, &width, &pipe, &slope, &n, &d, &f,
                                  &p, &r, &v, &t),
          "a circle of 4 ft computes");
    Check(QV7_CHANNEL_TRIANGULAR == 2, "the triangle's code");
  }

  if (g_failures == 0) printf("the installed channel library holds\n");
  return g_failures == 0 ? 0 : 1;
}
