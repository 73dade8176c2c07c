// The logarithmic axis and its floor.
#include "pictures/log_scale.h"

#include "pictures/style.h"

namespace pictures {

void log_y_axis(Canvas& canvas, const LogScale& scale) {
  plstream& pls = canvas.pls();
  PLFLT vx0, vx1, vy0, vy1, wx0, wx1, wy0, wy1;
  pls.gvpd(vx0, vx1, vy0, vy1);
  pls.gvpw(wx0, wx1, wy0, wy1);
  // The decades' part of the viewport, for PLplot's logarithmic labels.
  const double decades_from = vy0 + (scale.low() - wy0) / (wy1 - wy0) * (vy1 - vy0);
  pls.vpor(vx0, vx1, decades_from, vy1);
  pls.wind(wx0, wx1, scale.low(), scale.high());
  pls.box("", 0, 0, "bcnstlv", 0, 0);
  pls.vpor(vx0, vx1, vy0, vy1);
  pls.wind(wx0, wx1, wy0, wy1);
  if (!scale.has_zero()) return;
  const PagePoint floor[2] = {canvas.at(wx0, scale.floor()), canvas.at(wx1, scale.floor())};
  canvas.line(floor, kFloorGrey, 1);
  pls.mtex("lv", 0.6, (scale.floor() - wy0) / (wy1 - wy0), 1, "0");
}

}  // namespace pictures
