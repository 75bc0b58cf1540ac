// The exported functions as another program reaches them: dlopen and dlsym by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace exports_dlopen_test_file {

namespace {

using WithConstFn = bool (*)(const bool*, const int*, const double*, const double*, const double*,
                             const double*, const double*, const double*, double*, double*, double*,
                             double*, double*, double*);
using ByValueFn = bool (*)(bool, int, double, double, double, double, double, double, double,
                           double, double, double, double, double);

// The library is loaded and both functions are looked up anew for each test. Call goes through the
// pointer version and can read results back; CallByValue can only learn whether the call
// succeeded.
class ChannelExports : public testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves all symbols at load time, so a missing dependency fails here and not in
    // the middle of a test. RTLD_LOCAL keeps the library's names out of the global scope.
    m_handle = dlopen(QV7_CHANNEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_handle, nullptr) << dlerror();
    // dlsym returns an untyped pointer, so the compiler cannot check the signature. The aliases
    // above must match the exported functions argument for argument, or the calls are undefined.
    m_withConst = reinterpret_cast<WithConstFn>(dlsym(m_handle, "ComputeChannelWithConst"));
    m_byValue = reinterpret_cast<ByValueFn>(dlsym(m_handle, "ComputeChannel"));
    ASSERT_NE(m_withConst, nullptr);
    ASSERT_NE(m_byValue, nullptr);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when SetUp failed, so the handle can still be null.
    if (m_handle) dlclose(m_handle);
  }

  // The defaults describe a rectangle 10 wide with water 2 deep. Depth and flow serve as input or
  // result depending on computeFlow; the last four are results only and start at -1, a value no
  // successful call gives, so an untouched field can be recognised.
  struct Args {
    bool computeFlow = true;
    int type = 1;
    double z1 = 0, z2 = 0, width = 10, diameter = 0, slope = 0.001, n = 0.015;
    double depth = 2, flow = 0, perimeter = -1, radius = -1, velocity = -1, top = -1;
  };
  bool Call(Args& a) {
    return m_withConst(&a.computeFlow, &a.type, &a.z1, &a.z2, &a.width, &a.diameter, &a.slope, &a.n,
                       &a.depth, &a.flow, &a.perimeter, &a.radius, &a.velocity, &a.top);
  }
  bool CallByValue(const Args& a) {
    return m_byValue(a.computeFlow, a.type, a.z1, a.z2, a.width, a.diameter, a.slope, a.n, a.depth,
                     a.flow, a.perimeter, a.radius, a.velocity, a.top);
  }

  void* m_handle = nullptr;
  WithConstFn m_withConst = nullptr;
  ByValueFn m_byValue = nullptr;
};

}  // namespace

TEST_F(ChannelExports, RectangleFlowFromDepth) {
  Args a;
  ASSERT_TRUE(Call(a));
  const double q = 1.486 / 0.015 * 20 * std::pow(20.0 / 14.0, 2.0 / 3.0) * std::sqrt(0.001);
  EXPECT_NEAR(a.flow, q, q * 1e-9);
  EXPECT_DOUBLE_EQ(a.depth, 2);
  EXPECT_DOUBLE_EQ(a.perimeter, 14);
  EXPECT_DOUBLE_EQ(a.radius, 20.0 / 14.0);
  EXPECT_DOUBLE_EQ(a.top, 10);
  EXPECT_NEAR(a.velocity, q / 20, 1e-12);

  Args inverse;
  inverse.computeFlow = false;
  inverse.depth = 0;
  inverse.flow = q;
  ASSERT_TRUE(Call(inverse));
  // The depth comes from a search and is only close to 2, while the given flow must come back
  // unchanged to the last bit.
  EXPECT_NEAR(inverse.depth, 2, 2e-4);
  EXPECT_EQ(inverse.flow, q);
}

TEST_F(ChannelExports, FailuresWriteNothing) {
  struct Case {
    const char* name;
    bool computeFlow;
    int type;
    double flow;
  } cases[] = {
      {"depth from a zero flow", false, 1, 0}, {"custom section", true, 4, 0},
      {"box without span", true, 6, 0},        {"unknown type", true, 9, 0},
      {"circle without diameter", true, 3, 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    Args a;
    a.computeFlow = t.computeFlow;
    a.type = t.type;
    a.flow = t.flow;
    // Depth and flow hold real inputs, not -1, so they need a copy to compare against.
    const Args before = a;
    EXPECT_FALSE(Call(a));
    EXPECT_EQ(a.depth, before.depth);
    EXPECT_EQ(a.flow, before.flow);
    EXPECT_EQ(a.perimeter, -1);
    EXPECT_EQ(a.radius, -1);
    EXPECT_EQ(a.velocity, -1);
    EXPECT_EQ(a.top, -1);
  }
}

// NaN passed the calculator's "below 1e-13 is missing" check, and the call returned true with
// NaN results; an infinite width or slope did the same.
TEST_F(ChannelExports, NonFiniteInputsGiveFalseAndWriteNothing) {
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  struct Case {
    const char* name;
    int type;
    bool computeFlow;
    // A pointer to member lets each row name the one field to spoil, so a single loop can serve
    // them all.
    double Args::*field;
  } cases[] = {
      {"depth", 0, true, &Args::depth},
      {"n", 0, true, &Args::n},
      {"slope", 0, true, &Args::slope},
      {"width", 0, true, &Args::width},
      {"side slope 1", 0, true, &Args::z1},
      {"side slope 2", 2, true, &Args::z2},
      {"diameter", 3, true, &Args::diameter},
      {"flow", 0, false, &Args::flow},
      {"rectangle width", 1, false, &Args::width},
  };
  for (const Case& c : cases) {
    for (const double bad : {nan, inf, -inf}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(bad));
      Args a;
      a.type = c.type;
      a.computeFlow = c.computeFlow;
      // These values satisfy the trapezoid, triangle, circle and rectangle rows alike, whether
      // they ask for flow or depth.
      a.z1 = a.z2 = 2;
      a.diameter = 4;
      a.flow = 50;
      // The good call gets its own copy because success writes results into its arguments, and the
      // bad call must start from the untouched inputs.
      Args good = a;
      // The same call with finite values computes: only the one value makes it fail.
      ASSERT_TRUE(Call(good));
      a.*c.field = bad;
      const Args before = a;
      EXPECT_FALSE(Call(a));
      EXPECT_FALSE(CallByValue(before));
      // The bytes are compared because NaN is not equal to itself, so comparing the spoiled field
      // by value would fail even if nothing had been written.
      EXPECT_EQ(std::memcmp(&a, &before, sizeof a), 0) << "an argument was written";
    }
  }
}

TEST_F(ChannelExports, CircleOverCapacityLeavesArguments) {
  Args a;
  a.computeFlow = false;
  a.type = 3;
  a.diameter = 3;
  a.slope = 0.01;
  a.n = 0.013;
  // Flowing full, this pipe carries about 66.7. A circular pipe peaks some 7.6 percent higher when
  // not quite full, near 71.8, so 72 lies just beyond what it can carry.
  a.flow = 72;
  EXPECT_FALSE(Call(a));
  EXPECT_EQ(a.flow, 72);  // silent: the flow is not cleared
  EXPECT_EQ(a.top, -1);
}

TEST_F(ChannelExports, ByValueGivesTheSameResult) {
  Args ok;
  Args bad;
  bad.type = 9;
  Args noFlow;
  noFlow.computeFlow = false;
  for (Args* a : {&ok, &bad, &noFlow}) {
    // Call writes its results into the arguments, so it gets a copy. The three sets cover one
    // success and two different failures.
    Args copy = *a;
    EXPECT_EQ(CallByValue(*a), Call(copy));
  }
}

TEST_F(ChannelExports, NullPointerGivesFalse) {
  Args a;
  EXPECT_FALSE(m_withConst(&a.computeFlow, &a.type, &a.z1, &a.z2, &a.width, &a.diameter, &a.slope,
                           &a.n, &a.depth, nullptr, &a.perimeter, &a.radius, &a.velocity, &a.top));
  // The null is tried in an input position as well as in the flow, which can be either input or
  // result.
  EXPECT_FALSE(m_withConst(nullptr, &a.type, &a.z1, &a.z2, &a.width, &a.diameter, &a.slope, &a.n,
                           &a.depth, &a.flow, &a.perimeter, &a.radius, &a.velocity, &a.top));
  EXPECT_EQ(a.perimeter, -1);
  EXPECT_EQ(a.depth, 2);
}

TEST_F(ChannelExports, ConcurrentCallsAgree) {
  Args reference;
  ASSERT_TRUE(Call(reference));
  std::vector<std::thread> threads;
  // Each thread counts in its own element, so no lock is needed.
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t, &reference, &mismatches] {
      for (int i = 0; i < 200; ++i) {
        Args a;
        // Exact comparison is intended: equal inputs must give identical bits, and any state
        // shared between calls could show up as a difference.
        if (!Call(a) || a.flow != reference.flow || a.velocity != reference.velocity)
          ++mismatches[t];
      }
    });
  }
  // All threads must finish before the counts are read and before the fixture unloads the library.
  for (auto& th : threads) th.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace exports_dlopen_test_file
