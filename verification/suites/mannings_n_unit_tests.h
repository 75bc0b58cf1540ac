// Bed Manning's n by the four grain-roughness relations, with their applicability
// flags, for three stored reaches, on one record reused from case to case.
#pragma once

#include <cxxtest/TestSuite.h>

#include "aop_data/mannings_n_data.h"

class ManningsNUnitTests : public CxxTest::TestSuite {
 public:
  void checkManningsN(AOP::ManningsNData& a_manningsN, double a_hydraulicRadius, double a_slope,
                      double a_depth, double a_d50, double a_d84, bool a_acceptLimerinos,
                      bool a_acceptJarrett, bool a_acceptBlodgett, bool a_acceptMussetter,
                      double a_limerinosN, double a_jarrettN, double a_BlodgettN,
                      double a_mussetterN) {
    bool status = a_manningsN.Compute(a_hydraulicRadius, a_slope, a_depth, a_d50, a_d84);
    TS_ASSERT(status == true);

    TS_ASSERT(a_manningsN.GetAcceptableLimerinos() == a_acceptLimerinos);
    TS_ASSERT(a_manningsN.GetAcceptableJarrett() == a_acceptJarrett);
    TS_ASSERT(a_manningsN.GetAcceptableBlodgett() == a_acceptBlodgett);
    TS_ASSERT(a_manningsN.GetAcceptableMussetter() == a_acceptMussetter);

    TS_ASSERT_DELTA(a_manningsN.GetLimerinosN(), a_limerinosN, 0.001);
    TS_ASSERT_DELTA(a_manningsN.GetJarrettN(), a_jarrettN, 0.01);
    TS_ASSERT_DELTA(a_manningsN.GetBlodgettN(), a_BlodgettN, 0.1);
    TS_ASSERT_DELTA(a_manningsN.GetMussetterN(), a_mussetterN, 0.1);
  }

  void testClass() {
    // R (ft), S, y (ft), D50 and D84 (in); flags and n for Limerinos, Jarrett, Blodgett, Mussetter.
    AOP::ManningsNData manningsN;
    checkManningsN(manningsN, 2, 0.005, 2, 0.5, 1.0, true, false, true, false, 0.0265, 0.0466,
                   0.0266, 0.0126);
    checkManningsN(manningsN, 0.21, 0.01, 0.253, 1.92, 6.72, false, false, true, true, 0.2317,
                   0.0869, 0.0633, 0.1664);
    checkManningsN(manningsN, 2.53, 0.01, 6.0, 1.92, 6.72, true, true, true, false, 0.0437, 0.0584,
                   0.0336, 0.0388);
  }
};
