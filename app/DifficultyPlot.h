// A small line chart of difficulty by level number, one line per mode, drawn
// into pixels and written as a PNG: axes, grid, tick numbers and a legend of
// mode numbers in each line's colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace parkline {

class DifficultyPlot {
public:
    DifficultyPlot(int width, int height);

    // Scores of levels 1, 2, ... of `mode`.
    void addLine(int mode, const std::vector<double>& scores);
    // False with the reason in `why` when the file could not be written.
    bool write(const std::string& file, std::string& why);

private:
    struct Line {
        int mode;
        std::vector<double> scores;
    };
    void pixel(int x, int y, uint32_t rgb);
    void rect(int x, int y, int w, int h, uint32_t rgb);
    void segment(double x0, double y0, double x1, double y1, uint32_t rgb, int thick);
    void number(int x, int y, int value, uint32_t rgb, int size);

    int width_, height_;
    std::vector<uint8_t> rgba_;
    std::vector<Line> lines_;
};

}  // namespace parkline
