// The study's pictures, drawn on the report's canvas with its scales, text
// and legends: iterations, seconds and seconds per unknown against the
// unknowns, log-log, for every method with its fitted power law; and the
// speed-ups of the scaling studies. Each returns the text of an SVG file.
#pragma once

#include <string>

#include "pictures/canvas.h"
#include "study/fits.h"
#include "study/results.h"

namespace study {

// Each method's colour and marker: the program's three as the report
// draws them, the others in colours of the same palette.
struct MethodStyle {
  pictures::Rgb colour;
  pictures::Marker marker;
};
MethodStyle style_of(Family family);

std::string scaling_picture(const StudyRecord& record, const ScalingFigure& figure);

// Whether the record has any speed-up to draw; the picture of them.
bool has_speedups(const StudyRecord& record);
std::string speedup_picture(const StudyRecord& record);

}  // namespace study
