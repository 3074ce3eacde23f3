// Small boards drawn as text for the puzzle tests: one string per row,
// '.' empty, '#' an obstacle, letters cars (A is car 0, B car 1, ...).
// Horizontal cars face east, vertical ones south.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "parkingjam/puzzle/Board.h"

inline jam::Board asciiBoard(const std::vector<std::string>& rows) {
    jam::Board b;
    b.height = static_cast<int>(rows.size());
    b.width = static_cast<int>(rows.front().size());
    std::map<char, std::vector<std::pair<int, int>>> cells;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            if (c == '#') b.obstacles.push_back({x, y, jam::ObstacleKind::Bollard});
            if (c >= 'A' && c <= 'Z') cells[c].push_back({x, y});
        }
    for (auto& [letter, at] : cells) {
        const bool horizontal = at.size() > 1 && at[0].second == at[1].second;
        b.cars.push_back({at[0].first, at[0].second, static_cast<int>(at.size()),
                          horizontal ? jam::Facing::East : jam::Facing::South});
    }
    return b;
}
