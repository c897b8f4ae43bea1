/*
 * Turns the child count into rows and columns twice: first to report the size the grid wants, then
 * to place the children. Order matters: the flexible row count is read from the current width, so
 * widths must be settled before the vertical calculation. The pass for axis 0 only sizes children,
 * and the pass for axis 1 places them on both axes.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace eng::ui {

namespace {
int CeilDiv(int n, int d) {
    // Widened to long long so that n + d - 1 cannot overflow; 7 children in rows of 3 give 9 / 3 =
    // 3.
    return d <= 0 ? 0 : static_cast<int>((static_cast<long long>(n) + d - 1) / d);
}

// Cells that fit `space` (padding already taken off), at least one.
int FitCount(float space, float cell, float gap) {
    if (cell + gap <= 0) return INT_MAX;
    // The last cell needs no gap after it, so one gap is added to the space: 320 wide with cells
    // of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps float rounding from losing a cell
    // that fits exactly.
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren().size());
    int minColumns, preferredColumns;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, constraintCount_);
    } else {
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float pad = static_cast<float>(padding().horizontal());
    // Each column brings one gap and the last is taken off again: 3 columns of 100 with gaps of 10
    // make 320 plus padding.
    SetLayoutInputForAxis(
        pad + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
        pad + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1,
        0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren().size());
    int minRows;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilDiv(n, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        RectTransform* rt = rectTransform();
        float width = rt ? rt->rect().width : 0;
        int columns =
            FitCount(width - static_cast<float>(padding().horizontal()), cellSize_.x, spacing_.x);
        minRows = columns == INT_MAX ? std::min(n, 1) : CeilDiv(n, columns);
    }
    float space = static_cast<float>(padding().vertical()) +
                  (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutAlongAxis(int axis) {
    const auto& children = rectChildren();
    const int n = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes only; positions need the vertical pass's final rectangle.
        for (RectTransform* child : children) {
            child->SetAnchorMin({0, 1});
            child->SetAnchorMax({0, 1});
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
    RectTransform* rt = rectTransform();
    // An empty grid must stop here, because the clamps below need an upper bound of at least 1.
    if (!rt || n == 0) return;
    const Rect r = rt->rect();

    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        if (n > cellCountX) cellCountY = CeilDiv(n, cellCountX);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (n > cellCountY) cellCountX = CeilDiv(n, cellCountY);
    } else {
        cellCountX =
            FitCount(r.width - static_cast<float>(padding().horizontal()), cellSize_.x, spacing_.x);
        cellCountY =
            FitCount(r.height - static_cast<float>(padding().vertical()), cellSize_.y, spacing_.y);
    }

    // The corner's enum value is read as two bits, right in the low one and lower in the high one
    // (LowerLeft = 2 gives 0 and 1), so the enum order must stay.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;

    int cellsPerMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        actualX = std::clamp(cellCountX, 1, n);
        // A fixed row count is reserved even when rows stay empty: 4 children with 3 rows give 2
        // columns and fill 2 rows, yet the aligned block is 3 rows high.
        actualY = constraint_ == Constraint::FixedRowCount
                      ? std::min(cellCountY, n)
                      : std::clamp(cellCountY, 1, CeilDiv(n, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, n);
        actualX = constraint_ == Constraint::FixedColumnCount
                      ? std::min(cellCountX, n)
                      : std::clamp(cellCountX, 1, CeilDiv(n, cellsPerMainAxis));
    }

    const Vector2 required{
        static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
        static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};

    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis_ == Axis::Horizontal) {
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Mirrors within the used block, not the whole rectangle: with 3 columns used, column 0
        // becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform& child = *children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x),
                          cellSize_.x, 1);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y),
                          cellSize_.y, 1);
    }
}

}  // namespace eng::ui
