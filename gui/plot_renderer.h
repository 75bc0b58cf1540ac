#pragma once
// The QPainter renderer of the plot model: draws a chart into a QImage, on screen
// or into an image file, with no display needed.

#include <string>

#include <QImage>

#include "ui/plot/chart_model.h"

// Binds the renderer to the chart model's image operation (the one registration call).
void RegisterQtPlotRenderer();

// Starts an off-screen QGuiApplication when none exists (then LC_NUMERIC is "C" again).
bool EnsureGuiApplication();
// Maps the faces the charts and dialogs name ("Arial", "MS Sans Serif", "MS Shell Dlg") to the
// installed sans face.
void InstallFontSubstitutions();

// Starts the application itself when needed. With scale above 1 the chart is drawn that
// much larger (text, lines, margins), laid out as ChartModel::Layout(width, height, scale).
QImage RenderChartImage(const ChartModel& chart, int width, int height, double scale = 1.0);
// Into a picture file: magnified by ChartFileScale(width), so its text is legible in print.
bool RenderChartToFile(const ChartModel& chart, int width, int height, const std::string& path,
                       std::string& error);
