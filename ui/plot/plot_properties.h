#pragma once
// Every chart property id and drawing code that the plots use, named once.
// Kind: the value type the chart store keeps. "drawn": the renderer honours it;
// "stored": kept and answered back, with no effect on the picture.
// Builders and the renderer use these names, never bare numbers.

namespace PlotProp {

// ---- Texts ----
constexpr int kMainTitle = 2105;  // text, main title; drawn
constexpr int kSubTitle = 2110;   // text, subtitle; drawn
constexpr int kMessageText =
    2150;  // text, a message of lines separated by tabs, centred over the graph; drawn
constexpr int kXAxisTitle = 3000;  // text, X axis title; drawn
constexpr int kYAxisTitle = 3005;  // text, Y axis title; drawn
constexpr int kY2AxisTitle =
    3255;  // text, title of the second (right) y axis; drawn with kY2AxisOn
constexpr int kFontName =
    2445;  // text, font face of the plain style; drawn (mapped to an installed face)
constexpr int kTitleFontName =
    2525;  // text, font face of titles; drawn (mapped to an installed face)

// ---- Data layout ----
constexpr int kSubsetCount = 2115;     // int, number of subsets; drawn
constexpr int kPointCount = 2120;      // int, points per subset; drawn
constexpr int kSubsetLabels = 2125;    // text array, one label per subset; drawn in the legend
constexpr int kPointLabels = 2130;     // text array, point labels (index s*m + p); stored
constexpr int kSubsetColors = 2190;    // int array, 0x00BBGGRR per subset; drawn
constexpr int kXData = 3013;           // double array, x values, index s*m + p; drawn
constexpr int kYData = 3014;           // double array, y values, laid out like kXData; drawn
constexpr int kNullDataValue = 3656;   // double, value that marks a point without data; drawn (gap)
constexpr int kNullDataValueY = 3268;  // double, the same marker for y values; drawn (gap)

// ---- Per-subset drawing codes ----
// kSubsetStyle (3271): how a subset is drawn.
constexpr int kSubsetStyle = 3271;    // int array; drawn
constexpr int kStyleLine = 1;         //   thin line, pattern from kSubsetPattern
constexpr int kStyleLineMarkers = 9;  //   solid line with a marker at every point
constexpr int kStyleMarkers = 17;     //   markers only, no line
constexpr int kStyleHeavyLine = 20;   //   heavy solid line
// kSubsetPattern (3270): the line pattern (style 1) or marker shape (styles 9, 17).
constexpr int kSubsetPattern = 3270;   // int array; drawn
constexpr int kPatternSolid = 0;       //   solid line / no marker
constexpr int kPatternDash = 1;        //   dashed line / small dot marker
constexpr int kPatternDot = 2;         //   dotted line / square marker
constexpr int kPatternDashDot = 3;     //   dash-dot line / no marker (plain outline)
constexpr int kPatternDashDotDot = 4;  //   dash-dot-dot line / diamond marker
constexpr int kPatternLongDash = 5;    //   long dashes / cross marker
constexpr int kPatternNone = 9;        //   solid line / no marker
constexpr int kPatternCircle = 11;     //   solid line / circle marker

// ---- Legend ----
constexpr int kLegendSubsets =
    2624;  // int array, subsets the legend lists; a single -1 lists none; drawn
constexpr int kCustomLegendKind = 2625;  // int array, custom legend entries; stored
constexpr int kCustomLegendText =
    2626;  // text array, custom legend texts; drawn when kLegendSubsets is -1
constexpr int kCustomLegendColor =
    2627;  // int array, custom legend colours; drawn with kCustomLegendText
constexpr int kLegendLocation = 3082;  // int, 0 top, 1 bottom, 2 left, 3 right; drawn

// ---- Mouse records ----
constexpr int kHotSpot = 2610;        // int array record: rect (4), type, datum 1, datum 2; stored
constexpr int kMousePosition = 2637;  // int array record: x, y in client pixels; stored
constexpr int kHotSpotPointType = 5;  //   hot-spot type of a data point (subset, point)
constexpr int kHotSpotPointLabelType = 6;  // hot-spot type of a point label (point)
constexpr int kHotSpotXAxisType = 15;      //   hot-spot type of the X axis title
constexpr int kHotSpotYAxisType = 16;      //   hot-spot type of the Y axis title
constexpr int kHotSpotRadius = 5;          //   px: a data point this near the mouse is hit

// ---- Marker line (a horizontal reference line) ----
constexpr int kShowAnnotations = 3016;  // int; stored
constexpr int kMarkerLineOn = 3018;     // int, 1 draws the marker line; drawn
constexpr int kMarkerLineStyle = 3096;  // int; stored
constexpr int kMarkerLineWidth = 3097;  // int; stored
constexpr int kMarkerLineValue = 3098;  // double, y of the marker line; drawn
constexpr int kMarkerLineAxis = 3423;   // int; stored

// ---- Axes ----
constexpr int kYAxisLow = 3055;   // double, low end of the y axis; drawn when set
constexpr int kYAxisHigh = 3060;  // double, high end of the y axis; drawn when set
constexpr int kXAxisLow = 3620;   // double, low end of the x axis; drawn when set
constexpr int kXAxisHigh = 3625;  // double, high end of the x axis; drawn when set
constexpr int kReverseY =
    3033;  // int, nonzero reverses the y axis (values shown with reversed sign); drawn
constexpr int kY2AxisOn =
    3225;                    // int, 1 puts the last subset on a second y axis at the right; drawn
constexpr int kLogX = 3610;  // int, 2 draws the x axis on a log scale; drawn
constexpr int kLogXOn = 2;
constexpr int kAbsoluteXLabels =
    3674;  // int, 1 shows x tick labels as absolute values (mirrored profiles); drawn

// ---- Drag and line tracking ----
constexpr int kAllowDataHotSpots =
    3040;                           // int, set to 0 before a dragged point is written back; stored
constexpr int kTrackLineOn = 3290;  // int; stored
constexpr int kTrackLineShow = 3208;    // int; stored
constexpr int kTrackLineX = 3291;       // double array of two, x pair of the tracked line; drawn
constexpr int kTrackLineY = 3292;       // double array of two, y pair of the tracked line; drawn
constexpr int kTrackLineKinds = 3246;   // int array of two (38, 45); stored
constexpr int kTrackLineColors = 3236;  // int array of two, line colours; drawn
constexpr int kTrackLineKindStart = 38;
constexpr int kTrackLineKindEnd = 45;

// ---- Style switches ----
constexpr int kPlotOption = 2618;  // int, set by SetPlotOption; stored
constexpr int kFrameStyle = 3100;  // int, 3 framed with a grid, 0 plain; drawn (grid lines when 3)
constexpr int kGridStyle = 3032;   // int; stored
constexpr int kGraphMargins = 3282;          // int; stored
constexpr int kFixedFonts = 2165;            // int; stored
constexpr int kShowXTicks = 3029;            // int; stored
constexpr int kShowYTicks = 3027;            // int; stored
constexpr int kShowTableAnnotations = 2943;  // int; stored
constexpr int kXAxisLabelsVertical = 3630;   // int; stored
constexpr int kXAxisGridOn = 3642;           // int; stored
constexpr int kBorderStyle = 2617;           // int, 0 no border; drawn (outer frame when nonzero)
constexpr int kShading = 2435;               // int, 0 no shading; stored
constexpr int kPlottingMethod = 3269;        // int; stored
constexpr int kZoomStyle = 3279;             // int; stored
constexpr int kAllowZooming = 3274;          // int; stored
constexpr int kAllowRotation = 3287;         // int; stored
constexpr int kAllowCustomize = 3288;        // int; stored
constexpr int kAllowExport = 3281;           // int; stored
constexpr int kAllowPopupMenu = 3272;        // int; stored
constexpr int kAllowDataDrag = 3254;         // int; stored
constexpr int kAllowPlotting = 3022;         // int; stored
constexpr int kAllowMaximize = 3648;         // int; stored

// The remaining integer switches of the default list (all stored only).
constexpr int kDefault2932 = 2932;
constexpr int kDefault2170 = 2170;
constexpr int kDefault2155 = 2155;
constexpr int kDefault2921 = 2921;
constexpr int kDefault2180 = 2180;
constexpr int kDefault2431 = 2431;
constexpr int kDefault3057 = 3057;
constexpr int kDefault3210 = 3210;
constexpr int kDefault2622 = 2622;
constexpr int kDefault3017 = 3017;
constexpr int kDefault2928 = 2928;
constexpr int kDefault3066 = 3066;
constexpr int kDefault2632 = 2632;
constexpr int kDefault2240 = 2240;
constexpr int kDefault3652 = 3652;
constexpr int kDefault3069 = 3069;
constexpr int kDefault3090 = 3090;
constexpr int kDefault2185 = 2185;
constexpr int kDefault3083 = 3083;
constexpr int kDefault3200 = 3200;
constexpr int kDefault2621 = 2621;
constexpr int kDefault2620 = 2620;
constexpr int kDefault3615 = 3615;
constexpr int kDefault3050 = 3050;
constexpr int kDefault2938 = 2938;

// ---- Values ----
constexpr double kNoData = -9999.0;  // a point without data
constexpr int kChartKind = 304;      // the only chart kind

// ---- Commands to the chart window ----
constexpr int kCommandFrameToData = 53053;  // clears the four axis ends: the axes follow the data

// ---- Notifications ----
constexpr int kNotifyButtonDown = 3954;
constexpr int kNotifyHotSpot = 3955;
constexpr int kNotify3966 = 3966;
constexpr int kNotifyDoubleClick = 3968;
constexpr int kNotifyMouseMove = 3969;
constexpr int kNotifyButtonUp = 3971;
constexpr int kNotify3974 = 3974;

}  // namespace PlotProp
