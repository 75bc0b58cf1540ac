// The registration of the verification suites. main() is the program's own.
<CxxTest preamble>
<CxxTest world>
