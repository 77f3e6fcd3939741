#pragma once

// What no 300-pixel diagram file can do without, drawn once: the supersampled surface filled, one thick curve drawn,
// the picture reduced and deflated.
void DrawPictureFloor();
