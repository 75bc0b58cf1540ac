#pragma once
// Bed Manning's n of a gravel or cobble bed by four grain-roughness relations, each
// with the range of conditions its data covered.

namespace AOP {

// Method index, for the culvert bed and the reach cross-sections alike.
constexpr int kLimerinos = 0;
constexpr int kJarrett = 1;
constexpr int kBlodgett = 2;
constexpr int kMussetter = 3;

// One evaluation: the four n values, whether each relation applies, and the
// selected method's pair. A plain value: copied, assigned and kept in vectors.
class ManningsNData {
 public:
  // R hydraulic radius (ft), S slope (ft/ft), y depth (ft), D50 and D84 of the bed
  // (inches). Computes every n and flag; the selected pair follows for methods 0
  // to 3, any other method leaves it. Always true.
  bool Compute(const double& hydraulicRadius, const double& slope, const double& depth,
               const double& d50Inches, const double& d84Inches);
  // 0 Limerinos, 1 Jarrett, 2 Blodgett, anything else Mussetter.
  void SetMethod(int method);

  double GetLimerinosN() const { return m_limerinosN; }
  double GetJarrettN() const { return m_jarrettN; }
  double GetBlodgettN() const { return m_blodgettN; }
  double GetMussetterN() const { return m_mussetterN; }
  bool GetAcceptableLimerinos() const { return m_acceptableLimerinos; }
  bool GetAcceptableJarrett() const { return m_acceptableJarrett; }
  bool GetAcceptableBlodgett() const { return m_acceptableBlodgett; }
  bool GetAcceptableMussetter() const { return m_acceptableMussetter; }

  // Manning's n, one number in both unit systems.
  double m_manningsN = 0.0;   // Manning's n of the selected method, which governs
  double m_limerinosN = 0.0;  // Manning's n
  double m_jarrettN = 0.0;    // Manning's n
  double m_blodgettN = 0.0;   // Manning's n
  double m_mussetterN = 0.0;  // Manning's n
  int m_method = kLimerinos;
  bool m_acceptableLimerinos = false;
  bool m_acceptableJarrett = false;
  bool m_acceptableBlodgett = false;
  bool m_acceptableMussetter = false;
  bool m_acceptable = false;  // flag of the selected method

 private:
  // Copies the pair of a method 0 to 3; false (nothing copied) for any other.
  bool SelectPair(int method);
};

}  // namespace AOP
