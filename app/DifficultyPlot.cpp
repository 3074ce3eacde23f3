/*
 * Draws a chart into an RGBA buffer using filled rectangles for lines, markers and digits alike,
 * then saves it as a PNG. Lines are collected with addLine() first; write() derives both axis
 * scales from all of them, so nothing is drawn until then. Later drawing covers earlier drawing,
 * hence the order paper, grid, axes, data.
 */
#include "app/DifficultyPlot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace parkline {

namespace {

constexpr uint32_t kColours[] = {0x2e7dd7, 0xd9412b, 0x2e9e4f, 0x8e44ad, 0xe08a00, 0x555555};
constexpr uint32_t kInk = 0x333333, kGrid = 0xdddddd, kPaper = 0xffffff;
constexpr int kLeft = 60, kRight = 110, kTop = 20, kBottom = 40;

// Digits 0-9 as 3 x 5 bitmaps, one row of three bits per entry.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

}  // namespace

DifficultyPlot::DifficultyPlot(int width, int height)
    : width_(width), height_(height), rgba_(static_cast<size_t>(width * height) * 4, 255) {}

void DifficultyPlot::addLine(int mode, const std::vector<double>& scores) {
    lines_.push_back({mode, scores});
}

// Clips everything drawn, so callers may run over the edge of the picture.
void DifficultyPlot::pixel(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &rgba_[static_cast<size_t>(y * width_ + x) * 4];
    // Splits 0xRRGGBB into bytes: 0x2e7dd7 gives 0x2e, 0x7d and 0xd7.
    p[0] = static_cast<uint8_t>(rgb >> 16);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb);
    p[3] = 255;
}

void DifficultyPlot::rect(int x, int y, int w, int h, uint32_t rgb) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            pixel(i, j, rgb);
}

void DifficultyPlot::segment(double x0, double y0, double x1, double y1, uint32_t rgb, int thick) {
    // One step more than the longer side leaves no gaps and keeps the divisor above zero. From (0,
    // 0) to (10, 4) that is 11 steps and 12 stamps.
    const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int k = 0; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        rect(static_cast<int>(x0 + (x1 - x0) * t) - thick / 2,
             static_cast<int>(y0 + (y1 - y0) * t) - thick / 2, thick, thick, rgb);
    }
}

// Only digits have a bitmap, so value must not be negative. Each digit takes four cells, three
// drawn and one blank: at size 2, the second starts 8 pixels after the first.
void DifficultyPlot::number(int x, int y, int value, uint32_t rgb, int size) {
    const std::string text = std::to_string(value);
    for (size_t c = 0; c < text.size(); ++c) {
        const auto& glyph = kDigits[text[c] - '0'];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (glyph[row] & (4 >> col))
                    rect(x + (static_cast<int>(c) * 4 + col) * size, y + row * size, size, size,
                         rgb);
    }
}

bool DifficultyPlot::write(const std::string& file, std::string& why) {
    // Repainting the whole buffer first means a second write() starts from clean paper.
    rect(0, 0, width_, height_, kPaper);
    size_t most = 1;
    double top = 1;
    for (const Line& l : lines_) {
        most = std::max(most, l.scores.size());
        for (double s : l.scores)
            top = std::max(top, s);
    }
    // Rounds up to a multiple of 5 so the top grid line carries a label: 12 becomes 15 and 10
    // stays. With no scores, 1 becomes 5.
    top = std::ceil(top / 5.0) * 5.0;
    const int w = width_ - kLeft - kRight, h = height_ - kTop - kBottom;
    // Level 1 sits on the left axis and the last level on the right edge; with five levels, level
    // 3 is halfway. The lower limit of 1 avoids dividing by zero when there is one level.
    auto px = [&](double level) { return kLeft + (level - 1) / std::max<double>(1, most - 1) * w; };
    // Pixel rows grow downwards, so the score is subtracted from the bottom edge.
    auto py = [&](double score) { return kTop + h - score / top * h; };
    for (int s = 0; s <= static_cast<int>(top); s += 5) {
        segment(kLeft, py(s), kLeft + w, py(s), kGrid, 1);
        number(kLeft - 34, static_cast<int>(py(s)) - 5, s, kInk, 2);
    }
    // The first step is 4 and the others 5, giving ticks at 1, 5, 10, 15.
    for (size_t level = 1; level <= most; level += level == 1 ? 4 : 5) {
        segment(px(static_cast<double>(level)), kTop, px(static_cast<double>(level)), kTop + h,
                kGrid, 1);
        number(static_cast<int>(px(static_cast<double>(level))) - 4, kTop + h + 10,
               static_cast<int>(level), kInk, 2);
    }
    segment(kLeft, kTop + h, kLeft + w, kTop + h, kInk, 2);
    segment(kLeft, kTop, kLeft, kTop + h, kInk, 2);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        // Colours repeat after the sixth line.
        const uint32_t c = kColours[i % std::size(kColours)];
        for (size_t k = 0; k < l.scores.size(); ++k) {
            const double x = px(static_cast<double>(k + 1)), y = py(l.scores[k]);
            if (k) segment(px(static_cast<double>(k)), py(l.scores[k - 1]), x, y, c, 3);
            rect(static_cast<int>(x) - 3, static_cast<int>(y) - 3, 7, 7, c);
        }
        // Legend: the mode number in its colour.
        rect(width_ - kRight + 20, kTop + 10 + static_cast<int>(i) * 28, 18, 18, c);
        number(width_ - kRight + 46, kTop + 12 + static_cast<int>(i) * 28, l.mode, kInk, 3);
    }
    if (!stbi_write_png(file.c_str(), width_, height_, 4, rgba_.data(), width_ * 4)) {
        why = file + ": cannot write the picture";
        return false;
    }
    return true;
}

}  // namespace parkline
