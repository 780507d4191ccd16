#include "core/region_spans.h"

#include <algorithm>
#include <cmath>

namespace Quillon::Platform {
namespace {

// Half-open runs [Begin, End) of whole positions along one line.
struct Run {
    std::int32_t Begin;
    std::int32_t End;
    friend bool operator==(const Run&, const Run&) = default;
};
using Runs = std::vector<Run>;

// The same test as Region::IsVisible makes for a pixel centre.
bool Inside(const EllipseFigure& e, double x, double y) {
    if (!(e.Width > 0) || !(e.Height > 0)) return false;
    const double dx = (x - e.CenterX()) / (e.Width / 2);
    const double dy = (y - e.CenterY()) / (e.Height / 2);
    return dx * dx + dy * dy <= 1.0;
}

// Into runs, the positions p in [0, limit) whose point (p + offset, line)
// lies inside the figures by the alternate rule. Each ellipse covers one
// interval of a line: it is solved for, then its ends are moved until the
// exact test agrees. ends is room to work in; both keep their memory from
// line to line.
void LineRuns(const std::vector<EllipseFigure>& figures, double line, double offset,
              std::int32_t limit, std::vector<std::int32_t>& ends, Runs& runs) {
    ends.clear();
    runs.clear();
    for (const EllipseFigure& e : figures) {
        if (!(e.Width > 0) || !(e.Height > 0)) continue;
        const double dy = (line - e.CenterY()) / (e.Height / 2);
        if (!(dy * dy <= 1.0)) continue;
        const double reach = e.Width / 2 * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        const double lo = std::max(-1.0, std::ceil(e.CenterX() - reach - offset));
        const double hi =
            std::min(static_cast<double>(limit), std::floor(e.CenterX() + reach - offset));
        if (!(lo <= hi)) continue;
        auto first = static_cast<std::int32_t>(lo);
        auto last = static_cast<std::int32_t>(hi);
        auto in = [&](std::int32_t p) { return Inside(e, p + offset, line); };
        while (first <= last && !in(first)) ++first;
        while (first > 0 && in(first - 1)) --first;
        while (last >= first && !in(last)) --last;
        while (last + 1 < limit && in(last + 1)) ++last;
        first = std::max(first, 0);
        last = std::min(last, limit - 1);
        if (first > last) continue;
        ends.push_back(first);
        ends.push_back(last + 1);
    }
    // The alternate rule over intervals: sorted ends pair up into the runs
    // covered an odd number of times.
    std::sort(ends.begin(), ends.end());
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
        if (ends[i] == ends[i + 1]) continue;
        if (!runs.empty() && runs.back().End == ends[i]) {
            runs.back().End = ends[i + 1];
        } else {
            runs.push_back({ends[i], ends[i + 1]});
        }
    }
}

void Intersect(const Runs& a, const Runs& b, Runs& out) {
    out.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const std::int32_t begin = std::max(a[i].Begin, b[j].Begin);
        const std::int32_t end = std::min(a[i].End, b[j].End);
        if (begin < end) out.push_back({begin, end});
        if (a[i].End < b[j].End) {
            ++i;
        } else {
            ++j;
        }
    }
}

// Adds one row of runs, growing the last band when its runs are the same.
class BandBuilder {
  public:
    explicit BandBuilder(std::vector<Rectangle>& out) : out_(out) {}

    void Row(std::int32_t y, const Runs& runs) {
        if (!runs.empty() && runs == lastRuns_ && lastY_ + 1 == y) {
            for (std::size_t i = 0; i < runs.size(); ++i) ++out_[bandStart_ + i].Height;
        } else {
            bandStart_ = out_.size();
            for (const Run& run : runs) out_.push_back({run.Begin, y, run.End - run.Begin, 1});
        }
        lastRuns_ = runs;
        lastY_ = y;
    }

  private:
    std::vector<Rectangle>& out_;
    Runs lastRuns_;
    std::int32_t lastY_ = -2;
    std::size_t bandStart_ = 0;
};

}  // namespace

RegionSpans ComputeRegionSpans(const Region& region, Size size) {
    RegionSpans spans;
    if (size.Width <= 0 || size.Height <= 0) return spans;
    const auto& figures = region.Figures();
    BandBuilder pixels(spans.Pixels);
    BandBuilder interior(spans.Interior);
    // Corner positions run from 0 to the width, one more than the pixels.
    std::vector<std::int32_t> ends;
    Runs cornersAbove;
    Runs cornersBelow;
    Runs row;
    Runs whole;
    Runs inside;
    LineRuns(figures, 0.0, 0.0, size.Width + 1, ends, cornersAbove);
    for (std::int32_t y = 0; y < size.Height; ++y) {
        LineRuns(figures, y + 0.5, 0.5, size.Width, ends, row);
        LineRuns(figures, y + 1.0, 0.0, size.Width + 1, ends, cornersBelow);
        // A pixel lies wholly inside when its four corners do.
        Intersect(cornersAbove, cornersBelow, whole);
        for (Run& run : whole) --run.End;
        std::erase_if(whole, [](const Run& run) { return run.Begin >= run.End; });
        Intersect(whole, row, inside);
        interior.Row(y, inside);
        pixels.Row(y, row);
        std::swap(cornersAbove, cornersBelow);
    }
    return spans;
}

}  // namespace Quillon::Platform
