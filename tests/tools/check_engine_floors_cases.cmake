# tools/check_engine_floors.sh on small trees written here: an include down the floors or
# inside one folder passes, an upward one fails and is named, and a file or an include outside
# the floors fails. The call pass: a call into a member only a higher folder defines fails
# beyond the count allowed; a call of a name defined at or below the caller, or one that is only
# declared, passes.
# -DSCRIPT=<check_engine_floors.sh> -DWORK=<scratch folder>
cmake_minimum_required(VERSION 3.25)

# case name; expected result (pass/fail); the text the failure names; then "file|included
# header" pairs
set(cases
  "downward|pass|-|engine/crossing/a.cpp|engine/barrel/b.h|engine/barrel/b.cpp|engine/records/c.h"
  "inside one folder|pass|-|engine/profile/a.cpp|engine/profile/a.h"
  "other layers are left to the layer check|pass|-|engine/records/a.h|foundation/units.h|engine/profile/b.cpp|engine/records/a.h"
  "a record including a computation|fail|upward include: engine/records/a.h (records) -> engine/crossing/b.h|engine/records/a.h|engine/crossing/b.h"
  "one computation above another|fail|upward include: engine/tailwater/a.cpp (tailwater) -> engine/barrel/b.h|engine/tailwater/a.cpp|engine/barrel/b.h|engine/barrel/b.cpp|engine/tailwater/a.h"
  "a folder outside the floors|fail|outside the floors: engine/misc/a.cpp|engine/misc/a.cpp|engine/records/b.h"
  "a file at the engine's top|fail|outside the floors: engine/a.cpp|engine/a.cpp|engine/records/b.h"
  "an include of a folder outside the floors|fail|include outside the floors: engine/barrel/a.cpp -> engine/misc/b.h|engine/barrel/a.cpp|engine/misc/b.h")

include(${CMAKE_CURRENT_LIST_DIR}/include_tree_cases.cmake)
set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(POP_FRONT fields name expected named)
  set(root "${WORK}/${name}")
  write_include_tree("${root}" ${fields})
  string(REGEX REPLACE "([][()+.*?^$])" "\\\\\\1" pattern "${named}")
  expect_check("${name}" "${expected}" "${root}" "${named}" "${pattern}")
endforeach()

# case name; expected result; the text the failure names; the calls allowed ("-" for the
# script's own count); then "file|text" pairs, '@' for a semicolon (which would split the list)
set(call_cases
  "a call down the floors|pass|-|0|engine/barrel/a.cpp|double Culvert::Area(double d) { return d@ }\n|engine/crossing/b.cpp|double Run(Culvert& c) { return c.Area(1.0)@ }\n"
  "a call up the floors|fail|upward call: engine/profile/b.cpp:2 (profile) -> Area (culvert_run)|0|engine/culvert_run/a.cpp|double Culvert::Area(double d) { return d@ }\n|engine/profile/b.cpp|// Area(2.0) in a comment is no call\ndouble Step(Culvert& c) { return c.Area(2.0)@ }\n"
  "an upward call within the count allowed|pass|-|1|engine/culvert_run/a.cpp|double Culvert::Area(double d) { return d@ }\n|engine/profile/b.cpp|double Step(Culvert& c) { return c.Area(2.0)@ }\n"
  "an upward call at the recorded count|fail|upward call: engine/barrel/b.cpp:1 (barrel) -> Run (culvert_run)|-|engine/culvert_run/a.cpp|void Culvert::Run(int f) { (void)f@ }\n|engine/barrel/b.cpp|void SetUp(Culvert& c) { c.Run(0)@ }\n"
  "a name the caller's floor defines too|pass|-|0|engine/culvert_run/a.cpp|bool Basin::Compute(int r) { return r > 0@ }\n|engine/profile/b.cpp|bool Jump::Compute(int r) { return r < 0@ }\nbool Walk(Jump& j) { return j.Compute(1)@ }\n"
  "a name a layer below the engine defines|pass|-|0|engine/crossing/a.cpp|int Roadway::GetNumPoints() const { return 0@ }\n|foundation/xy.cpp|int Series::GetNumPoints() const { return 1@ }\n|engine/records/b.cpp|int Count(const Series& s) { return s.GetNumPoints()@ }\n"
  "a declaration of a member defined above|pass|-|0|engine/barrel/a.cpp|double Culvert::Area(double d) { return d@ }\n|engine/records/culvert.h|class Culvert {\n public:\n  double Area(double d)@\n  const char* Name() const@\n}@\n")
foreach(entry IN LISTS call_cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(POP_FRONT fields name expected named allowed)
  set(root "${WORK}/calls/${name}")
  file(REMOVE_RECURSE "${root}")
  # The include pass wants one include.
  write_include_tree("${root}" engine/crossing/top.cpp engine/records/floor.h)
  while(fields)
    list(POP_FRONT fields file text)
    string(REPLACE "\\n" "\n" text "${text}")
    string(REPLACE "@" ";" text "${text}")
    file(WRITE "${root}/${file}" "${text}")
  endwhile()
  string(REGEX REPLACE "([][()+.*?^$])" "\\\\\\1" pattern "${named}")
  # "-": the count the script records.
  set(allowing --calls-allowed ${allowed})
  if(allowed STREQUAL "-")
    set(allowing "")
  endif()
  expect_check("${name}" "${expected}" "${root}" "${named}" "${pattern}" ${allowing})
endforeach()
report_failures()
