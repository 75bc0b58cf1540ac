// Base of the stand-alone calculation objects (open channel, gradation counts).
#pragma once

#include <cstdio>
#include <string>

#include "foundation/text/text_helpers.h"

namespace HydCalcs {

// 0: the flow is computed from a given depth; 1: the depth from a given flow.
enum ChannelCalcType : int { kCalcFlowFromDepth = 0, kCalcDepthFromFlow = 1 };

enum HydCalcKind : int { kOpenChannelCalc = 0, kWolmanCountCalc = 7 };

class EHydCalcs {
 public:
  explicit EHydCalcs(int a_calcKind);
  virtual ~EHydCalcs() = default;
  EHydCalcs(const EHydCalcs&) = default;
  EHydCalcs& operator=(const EHydCalcs&) = default;

  virtual bool Compute() = 0;
  virtual int GetCalcType() const { return m_calcType; }
  // Accepts only 0 and 1; anything else leaves the stored type.
  virtual void SetCalcType(const int& a_type);
  virtual void SetCalcTypeAny(const int& a_type) { m_calcType = a_type; }
  virtual bool BoolQuery1() const { return false; }
  virtual bool BoolQuery2() const { return true; }
  virtual bool BoolQuery3() const { return true; }
  virtual bool WriteToFile(FILE* a_file) = 0;
  // True when the block's end card was read, false at end of file.
  virtual bool ReadFromFile(FILE* a_file) = 0;

  // Kind, flow 0, type 1, empty texts and a fresh random GUID.
  void Reset(int a_calcKind);

  double GetFlow() const { return m_flow; }
  void SetFlow(double a_flow) { m_flow = a_flow; }
  int GetCalcKind() const { return m_calcKind; }
  const GuidValue& GetGuid() const { return m_guid; }

  std::string GetGuidText() const;
  // Returns the valid flag of the parsed value (nil and false for bad text).
  bool SetGuidFromText(const std::string& a_text);

  double m_latitude = 0;   // degrees; stored and written only
  double m_longitude = 0;  // degrees; stored and written only
  double m_flow = 0;       // cfs
  int m_calcType = kCalcDepthFromFlow;
  std::string m_notes;
  std::string m_name;
  int m_calcKind = kOpenChannelCalc;
  GuidValue m_guid;
};

}  // namespace HydCalcs
