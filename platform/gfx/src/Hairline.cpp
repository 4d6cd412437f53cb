// The outline is cut into small pieces that do not overlap: each segment's
// quad ends on the bisector of its joints (taking its half of the mitre or the
// bevel), so that adding the pieces' exact coverage gives the outline's. Each
// piece is measured on its own few pixels, so the work follows the pixels the
// line covers rather than the rows the whole outline spans; the coverage is
// summed in a window of pixel columns that follows the line and laid over the
// pixels as the line leaves them.
#include "Hairline.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

constexpr double kMitreLimit = 10;
constexpr int kWindow = 128;  // pixel columns summed before they are laid down
constexpr int kAhead = 6;     // rows fetched ahead when a column is laid down
// Coverage below this leaves a pixel alone: cairo's scan converter samples a
// pixel on 15 lines and does not see the slivers between them that exact
// areas give a few levels to.
constexpr float kLeastCoverage = 8.5f / 255;

// std::floor and std::ceil for values well inside int's range, without the
// library's care for the rest, which costs more than the cell arithmetic.
int Floor(float v) {
  int i = int(v);
  return float(i) > v ? i - 1 : i;
}
int Ceil(float v) {
  int i = int(v);
  return float(i) < v ? i + 1 : i;
}

struct Column {
  std::vector<float> cov;  // by row of the clip
  int ymin = 0, ymax = -1;
};

// Kept per thread: a chart thread draws lines frame after frame.
struct Scratch {
  // One piece's signed area deltas, column by column, after a column left of
  // the piece: an edge that rounding carries a hair left of the piece's box
  // leaves its part there, where no sum reads it.
  std::vector<float> cells;
  std::vector<float> sums;  // the running sum of each of the piece's rows
  std::vector<Column> columns;
};

class Coverage {
 public:
  Coverage(uint8_t* pixels, int stride, const PixelBox& clip, Color color, Scratch& s)
      : pixels_(pixels),
        stride_(stride),
        clip_(clip),
        redBlue_(uint32_t(color.r) << 16 | color.b),
        alphaGreen_(0xFFu << 16 | color.g),
        s_(s),
        dirty_(PixelBox::None()) {
    size_t rows = size_t(clip.y1 - clip.y0);
    s_.columns.resize(kWindow);
    for (Column& c : s_.columns)
      if (c.cov.size() < rows) c.cov.assign(rows, 0.0f);
    base_ = clip.x0;
  }

  const PixelBox& Dirty() const { return dirty_; }

  // Adds the part of each pixel inside the polygon: each edge leaves in the
  // cells it crosses the signed area it closes off to its right, so that a
  // row's running sum is the pixel's part. The sums are taken a column at a
  // time, down the rows, as the window holds the coverage.
  void Add(const PointF* pts, int n) {
    float minx = pts[0].x, maxx = minx, miny = pts[0].y, maxy = miny;
    for (int i = 1; i < n; ++i) {
      minx = std::min(minx, pts[i].x), maxx = std::max(maxx, pts[i].x);
      miny = std::min(miny, pts[i].y), maxy = std::max(maxy, pts[i].y);
    }
    int x0 = int(std::floor(minx)), y0 = int(std::floor(miny));
    int x1 = int(std::ceil(maxx)), y1 = int(std::ceil(maxy));
    if (x1 <= clip_.x0 || x0 >= clip_.x1 || y1 <= clip_.y0 || y0 >= clip_.y1 || y0 == y1) return;
    w_ = x1 - x0 + 2;
    h_ = y1 - y0;
    s_.cells.assign(size_t(w_ + 1) * size_t(h_), 0.0f);
    for (int i = 0; i < n; ++i) {
      PointF a = pts[i], b = pts[(i + 1) % n];
      Edge({a.x - float(x0), a.y - float(y0)}, {b.x - float(x0), b.y - float(y0)});
    }
    const int xlo = std::max(x0, clip_.x0), xhi = std::min(x1 + 1, clip_.x1);
    const bool direct = !MakeRoom(xlo, xhi);
    const int ylo = std::max(y0, clip_.y0), yhi = std::min(y1, clip_.y1);
    if (ylo >= yhi) return;
    s_.sums.assign(size_t(h_), 0.0f);
    float* __restrict sums = s_.sums.data() + (ylo - y0);
    const int rows = yhi - ylo;
    for (int x = x0; x < xhi; ++x) {
      const float* __restrict cell = s_.cells.data() + size_t(x - x0 + 1) * size_t(h_) + (ylo - y0);
      if (x < xlo) {
        for (int i = 0; i < rows; ++i) sums[i] += cell[i];
        continue;
      }
      if (direct) {
        for (int i = 0; i < rows; ++i) {
          sums[i] += cell[i];
          float c = std::fabs(sums[i]);
          if (c == 0) continue;
          Lay(x, ylo + i, c);
          dirty_.Include({x, ylo + i, x + 1, ylo + i + 1});
        }
        continue;
      }
      Column& col = s_.columns[size_t(x % kWindow)];
      float* __restrict cov = col.cov.data() + (ylo - clip_.y0);
      for (int i = 0; i < rows; ++i) {
        sums[i] += cell[i];
        cov[i] += std::fabs(sums[i]);
      }
      col.ymin = col.ymax < col.ymin ? ylo : std::min(col.ymin, ylo);
      col.ymax = std::max(col.ymax, yhi - 1);
    }
  }

  // Lays down every column still held.
  void Finish() { LayColumns(base_, base_ + kWindow); }

 private:
  // Moves the window over columns [xlo, xhi), laying down those it leaves;
  // false for a piece wider than the window, which is laid down on its own.
  bool MakeRoom(int xlo, int xhi) {
    if (xhi - xlo > kWindow) return false;
    if (xlo < base_) {
      // The line turned back: what it drew there is already down.
      LayColumns(base_, base_ + kWindow);
      base_ = xlo;
    } else if (xhi > base_ + kWindow) {
      int next = xhi - kWindow;
      LayColumns(base_, std::min(next, base_ + kWindow));
      base_ = next;
    }
    return true;
  }

  void LayColumns(int from, int to) {
    for (int x = from; x < to; ++x) {
      Column& col = s_.columns[size_t(x % kWindow)];
      for (int y = col.ymin; y <= col.ymax; ++y) {
        // A column's pixels lie a row apart, too far for the processor to guess.
        if (y + kAhead <= col.ymax)
          __builtin_prefetch(pixels_ + size_t(y + kAhead) * size_t(stride_) + size_t(x) * 4, 1);
        float& c = col.cov[size_t(y - clip_.y0)];
        if (c != 0) Lay(x, y, c);
        c = 0;
      }
      // The column's span, though its faintest ends may have been left alone.
      if (col.ymin <= col.ymax) dirty_.Include({x, col.ymin, x + 1, col.ymax + 1});
      col.ymin = 0;
      col.ymax = -1;
    }
  }

  void Lay(int x, int y, float coverage) {
    if (coverage < kLeastCoverage) return;
    uint32_t alpha = uint32_t(std::min(1.0f, coverage) * 255.0f + 0.5f);
    uint32_t& px = reinterpret_cast<uint32_t*>(pixels_ + size_t(y) * size_t(stride_))[x];
    uint32_t d = px, keep = 255 - alpha;
    // Red with blue and alpha with green, each level a * b / 255 rounded as
    // MulLevels rounds it: two multiplications a pixel instead of seven.
    px = (MulPair(d, keep) + MulPair(redBlue_, alpha)) |
         (MulPair(d >> 8, keep) + MulPair(alphaGreen_, alpha)) << 8;
  }

  static uint32_t MulPair(uint32_t levels, uint32_t k) {
    constexpr uint32_t kMask = 0x00FF00FF;
    uint32_t t = (levels & kMask) * k + 0x00800080;
    return ((t + ((t >> 8) & kMask)) >> 8) & kMask;
  }

  // The edge from a to b, in the piece's cells.
  void Edge(PointF a, PointF b) {
    if (a.y == b.y) return;
    float dir = 1;
    if (a.y > b.y) {
      std::swap(a, b);
      dir = -1;
    }
    const float dxdy = (b.x - a.x) / (b.y - a.y);
    float x = a.x;
    for (int y = int(a.y); y < h_ && float(y) < b.y; ++y) {
      float dy = std::min(float(y + 1), b.y) - std::max(float(y), a.y);
      float xnext = x + dxdy * dy, d = dy * dir;
      // Cell (i, y) of the piece; a column holds its rows one after the other.
      float* at = s_.cells.data() + h_ + y;
      auto row = [at, h = size_t(h_)](int i) -> float& { return at[size_t(i) * h]; };
      float l = std::min(x, xnext), r = std::max(x, xnext);
      int li = Floor(l), ri = Ceil(r);
      if (ri <= li + 1) {
        // Within one cell: the part right of the edge's middle there.
        float mid = 0.5f * (x + xnext) - float(li);
        row(li) += d * (1 - mid);
        row(li + 1) += d * mid;
      } else {
        // Across cells: the area left of the edge grows as a quadratic, then linearly.
        float inv = 1 / (r - l), lf = l - float(li), rf = r - float(ri) + 1;
        float first = 0.5f * inv * (1 - lf) * (1 - lf), last = 0.5f * inv * rf * rf;
        row(li) += d * first;
        if (ri == li + 2) {
          row(li + 1) += d * (1 - first - last);
        } else {
          float second = inv * (1.5f - lf);
          row(li + 1) += d * (second - first);
          for (int i = li + 2; i < ri - 1; ++i) row(i) += d * inv;
          float before = second + float(ri - li - 3) * inv;
          row(ri - 1) += d * (1 - before - last);
        }
        row(ri) += d * last;
      }
      x = xnext;
    }
  }

  uint8_t* pixels_;
  int stride_;
  PixelBox clip_;
  uint32_t redBlue_, alphaGreen_;  // the opaque colour's levels in pairs
  Scratch& s_;
  PixelBox dirty_;
  int base_ = 0;  // the window's first column
  int w_ = 0, h_ = 0;
};

// cairo keeps coordinates in 24.8 fixed point.
PointF Fixed(PointF p) {
  return {std::round(p.x * 256.0f) / 256.0f, std::round(p.y * 256.0f) / 256.0f};
}

struct Vec {
  double x = 0, y = 0;
};
PointF At(PointF p, Vec v, double k = 1) { return {float(p.x + v.x * k), float(p.y + v.y * k)}; }

// How a segment ends at a joint: on the bisector of the two segments (its
// half of the mitre or bevel, with the inner corner where the inner edges
// cross), or square, the joint's wedge then drawn as a piece of its own.
struct Joint {
  bool split = false;
  bool outerLeft = false;  // the outside of the turn on the segments' left
  PointF inner;            // where the inner edges cross
  PointF tip;              // the mitre's tip, or the bevel's middle
  bool mitre = false;
};

// Half the pen's width to the left of d (a unit vector).
Vec Left(Vec d) { return {-d.y * 0.5, d.x * 0.5}; }

Joint MakeJoint(PointF b, Vec d1, double l1, Vec d2, double l2, Coverage& out) {
  Joint j;
  double cross = d1.x * d2.y - d1.y * d2.x, dot = d1.x * d2.x + d1.y * d2.y;
  if (cross == 0) return j;          // straight on, or straight back: nothing outside
  double sign = cross > 0 ? -1 : 1;  // the outside of the turn: +1 left
  Vec n1 = Left(d1), n2 = Left(d2);
  Vec outer1{n1.x * sign, n1.y * sign}, outer2{n2.x * sign, n2.y * sign};
  Vec bis{(outer1.x + outer2.x) / (1 + dot), (outer1.y + outer2.y) / (1 + dot)};
  j.mitre = 2 <= kMitreLimit * kMitreLimit * (1 + dot);
  // The inner corner lies this far back along each segment; the split form
  // needs it within each segment's half.
  double back = 0.5 * std::fabs(cross) / (1 + dot);
  if (std::isfinite(back) && back <= std::min(l1, l2) / 2) {
    j.split = true;
    j.outerLeft = sign > 0;
    j.inner = At(b, bis, -1);
    j.tip = j.mitre ? At(b, bis) : At(b, {(outer1.x + outer2.x) / 2, (outer1.y + outer2.y) / 2});
    return j;
  }
  PointF in = At(b, outer1), outPt = At(b, outer2);
  if (j.mitre) {
    PointF mitre[4] = {b, in, At(b, bis), outPt};
    out.Add(mitre, 4);
  } else {
    PointF bevel[3] = {b, in, outPt};
    out.Add(bevel, 3);
  }
  return j;
}

// One end of a segment, at p: its corners on the left and on the right, each
// side in the order the outline passes them from the segment's start to its end.
void AddEnd(PointF p, Vec n, const Joint& j, bool start, PointF* left, int& nl, PointF* right,
            int& nr) {
  if (!j.split) {
    left[nl++] = At(p, n);
    right[nr++] = At(p, n, -1);
    return;
  }
  (j.outerLeft ? right[nr++] : left[nl++]) = j.inner;
  PointF* outer = j.outerLeft ? left : right;
  int& no = j.outerLeft ? nl : nr;
  PointF corner = At(p, n, j.outerLeft ? 1 : -1);  // a bevel's corner on this segment
  if (!start && !j.mitre) outer[no++] = corner;
  outer[no++] = j.tip;
  if (start && !j.mitre) outer[no++] = corner;
}

// Segment a-b between the joints at its ends.
void AddSegment(PointF a, PointF b, Vec d, const Joint& start, const Joint& end, Coverage& out) {
  Vec n = Left(d);
  PointF left[3], right[3];
  int nl = 0, nr = 0;
  AddEnd(a, n, start, true, left, nl, right, nr);
  AddEnd(b, n, end, false, left, nl, right, nr);
  PointF poly[6];
  int k = 0;
  for (int i = 0; i < nl; ++i) poly[k++] = left[i];
  for (int i = nr - 1; i >= 0; --i) poly[k++] = right[i];
  out.Add(poly, k);
}

}  // namespace

PixelBox StrokeHairline(uint8_t* pixels, int stride, const PixelBox& clip, Color color,
                        std::vector<PointF> pts) {
  thread_local Scratch scratch;
  if (clip.Empty()) return PixelBox::None();
  Coverage cover(pixels, stride, clip, color, scratch);
  for (PointF& q : pts) q = Fixed(q);
  pts.erase(std::unique(pts.begin(), pts.end(),
                        [](PointF a, PointF b) { return a.x == b.x && a.y == b.y; }),
            pts.end());
  if (pts.size() < 2) return cover.Dirty();
  auto direction = [&](size_t i, double& len) {
    Vec d{double(pts[i + 1].x) - pts[i].x, double(pts[i + 1].y) - pts[i].y};
    len = std::hypot(d.x, d.y);
    return Vec{d.x / len, d.y / len};
  };
  double len = 0, nextLen = 0;
  Vec d = direction(0, len);
  Joint start;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Joint end;
    Vec next;
    if (i + 2 < pts.size()) {
      next = direction(i + 1, nextLen);
      end = MakeJoint(pts[i + 1], d, len, next, nextLen, cover);
    }
    AddSegment(pts[i], pts[i + 1], d, start, end, cover);
    start = end;
    d = next;
    len = nextLen;
  }
  cover.Finish();
  return cover.Dirty();
}

}  // namespace gfx
