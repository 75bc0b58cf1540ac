#pragma once
// The QPainter renderer of the plot model: draws a chart into a QImage, on screen
// or into an image file, with no display needed.

#include <string>

#include <QImage>

#include "ui/chart_model.h"

// Binds the renderer to the chart model's image operation (the one registration call).
void RegisterQtPlotRenderer();

// Starts an off-screen QGuiApplication when none exists (then LC_NUMERIC is "C" again).
bool EnsureGuiApplication();
// Maps the faces the charts and dialogs name ("Arial", "MS Sans Serif", "MS Shell Dlg") to the
// installed sans face.
void InstallFontSubstitutions();

// Starts the application itself when needed.
QImage RenderChartImage(const ChartModel& chart, int width, int height);
bool RenderChartToFile(const ChartModel& chart, int width, int height, const std::string& path,
                       std::string& error);
