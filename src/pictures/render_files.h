#pragma once

#include "core/results.h"
#include "pictures/compute/light_render_math.h"
#include "pictures/light_render.h"

#include <string>

// A light render saved as a picture file of the size of DrawRect: the render's code first, then the write's system
// code. Nothing is written when the render fails; an empty DrawRect fails with 1503.
//
// PNG of 8 or 16 bits a channel; with Transparent set, its alpha comes from ApplyRenderAlpha.
void SaveRenderPng(const std::wstring& fileName, const TRenderParams& params, int bitDepth, TResultPair& result);
void SaveRenderBmp(const std::wstring& fileName, const TRenderParams& params, TResultPair& result);
// Quality 90, for the command line.
void SaveRenderJpeg(const std::wstring& fileName, const TRenderParams& params, TResultPair& result);

// Turns rendered pixels into the light colour at full strength with an alpha that follows the light's strongest
// channel, so that the picture laid over black gives the render back. The fourth byte of each pixel takes the alpha.
void ApplyRenderAlpha(const TPixelBuffer& pixels, const TLightColor& lightColor);
