#pragma once
// Puts the reach and low-flow records' own crossing, compute and section writers into the
// report frame's AOP section table (reports/aop_report_sections.h). The program calls it
// once at start-up; test fixtures that reset the table call it again.
void BindAopReportSections();
