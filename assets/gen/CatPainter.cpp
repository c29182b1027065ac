// The cats: a friendly flat figure built from rounded parts, posed per frame.
//
// A frame is 60 x 60 points with the ground at y = 56. Side poses face right; the left-facing
// frames are the same poses mirrored. Every part that shapes the outline joins one shared
// dark edge drawn behind the whole figure, so the cat reads as one silhouette on any floor.
#include <cmath>
#include <optional>

#include "Cat.h"
#include "Painters.h"

namespace artgen {

// The coat is read first because a missing shade or belly is worked out from it: a coat channel of
// 0.4 gives a shade of 0.312 and a belly of 0.4 + 0.6 * 0.55 = 0.73. The other colours fall back
// to fixed values.
CatCoat CatCoat::fromRow(const Row& row) {
  CatCoat k;
  k.coat = row.colour("coat", "#f4a259");
  k.shade = row.has("shade") ? row.colour("shade", "") : k.coat.scaled(0.78f);
  k.belly = row.has("belly") ? row.colour("belly", "") : k.coat.mixed(kWhite, 0.55f);
  k.eyes = row.colour("eyes", "#8cc152");
  k.nose = row.colour("nose", "#f08a9b");
  k.outline = row.colour("outline", "#4a3328");
  k.patch = row.colour("patch", "#e9893b");
  k.pattern = row.text("pattern", "solid");
  return k;
}

namespace {

constexpr double kGround = 56;
// These are parsed during static initialisation, where an exception from malformed text would end
// the program.
const Colour kInnerEar = Colour::parse("#f7b7c3");
const Colour kBlush = Colour::parse("#ff9db1");
const Colour kTear = Colour::parse("#8fd3ff");
const Colour kSleepMark = Colour::parse("#7b8cc4");

// One painted shape, already in figure coordinates. With silhouette set it also adds to the shared
// dark edge; clip, when present, confines the paint.
struct Part {
  Shape shape;
  Paint paint;
  std::optional<Shape> clip;
  bool silhouette;
};

// Collects the parts of one figure in drawing order, each seen through the current
// placement (a joint's turn), then draws the shared edge and the parts.
class Figure {
 public:
  // Keeps a reference to the coat, so the coat must outlive the figure. The edge is a width in the
  // figure's own units.
  Figure(const CatCoat& coat, double edge) : coat_(coat), edge_(edge) {}
  const CatCoat& coat() const { return coat_; }

  // The placement is worked into the shape as it is added, so the end of a turn doesn't move it
  // back. Parts that shape the outline belong here.
  void add(const Shape& s, Paint paint) {
    parts_.push_back({s.transformed(place_), paint, std::nullopt, true});
  }
  void detail(const Shape& s, Paint paint) {
    parts_.push_back({s.transformed(place_), paint, std::nullopt, false});
  }
  // The clip goes through the same placement as the shape, so callers pass both as they stand
  // before the turn. A clip that was already placed would be turned twice.
  void clipped(const Shape& s, Paint paint, const Shape& clip) {
    parts_.push_back({s.transformed(place_), paint, clip.transformed(place_), false});
  }

  // Places the parts added while the guard lives, turned about a joint.
  class Turn {
   public:
    // The new turn applies before the ones around it, so its pivot is given in unturned
    // coordinates: an ear droops about its root first and then follows the head's tilt.
    Turn(Figure& f, const Affine& t) : f_(f), saved_(f.place_) { f.place_ = f.place_ * t; }
    ~Turn() { f_.place_ = saved_; }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    Figure& f_;
    Affine saved_;
  };
  // The result must be kept in a named variable; an unnamed one would end at once and restore the
  // old placement before a part was added.
  Turn turn(Point pivot, double degrees) { return Turn(*this, Affine::rotateAbout(pivot, degrees)); }

  // The edges are filled before the first part. Done part by part, the edge of a near leg would
  // leave a dark line across the body. A limb of half-width 3 with an edge of 1.1 is backed by
  // dark out to 4.1.
  void draw(Canvas& canvas) const {
    for (const Part& p : parts_)
      if (p.silhouette) canvas.fill(p.shape.grown(edge_), coat_.outline);
    for (const Part& p : parts_) canvas.fill(p.shape, p.paint, p.clip ? &*p.clip : nullptr);
  }

 private:
  const CatCoat& coat_;
  double edge_;
  Affine place_;
  std::vector<Part> parts_;
};

// The name must match exactly; one that matches nothing gets the plain coat.
bool is(const CatCoat& k, const char* pattern) { return k.pattern == pattern; }
bool whitePaws(const CatCoat& k) { return is(k, "tuxedo") || is(k, "socks") || is(k, "calico"); }
Colour limbColour(const CatCoat& k) { return is(k, "siamese") ? k.shade : k.coat; }
// Slightly darker, to set limbs and ears on the far side behind the near ones.
Colour farColour(Colour c) { return c.scaled(0.84f); }
Colour pawColour(const CatCoat& k) { return whitePaws(k) ? kWhite : limbColour(k); }
Colour chestColour(const CatCoat& k) {
  return is(k, "tuxedo") || is(k, "calico") || is(k, "socks") ? kWhite : k.belly;
}

// The point a fraction t of the way along a polyline, and the direction there.
std::pair<Point, Point> along(const std::vector<Point>& path, double t) {
  // Measures by length, not by point index. On (0, 0), (10, 0), (10, 30) with t = 0.5, want is 20;
  // the first segment uses up 10 and a third of the second gives (10, 10) with direction (0, 1).
  double total = 0;
  for (size_t i = 1; i < path.size(); ++i)
    total += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
  double want = total * t;
  for (size_t i = 1; i < path.size(); ++i) {
    const Point e = path[i] - path[i - 1];
    const double len = std::hypot(e.x, e.y);
    // The last segment takes whatever is left, so rounding can't run past the end. A segment of
    // zero length gives its start and the direction +x.
    if (want <= len || i + 1 == path.size()) {
      const double u = len > 0 ? std::min(want / len, 1.0) : 0;
      return {path[i - 1] + e * u, len > 0 ? e * (1 / len) : Point{1, 0}};
    }
    want -= len;
  }
  return {path.back(), {1, 0}};
}

// ---------------------------------------------------------------- limbs and tail

void leg(Figure& f, std::vector<Point> joints, bool far) {
  const CatCoat& k = f.coat();
  const Colour c = far ? farColour(limbColour(k)) : limbColour(k);
  // Copied here because joints is moved into the stroke below.
  const Point foot = joints.back();
  f.add(stroke(std::move(joints), 3.0, 2.4), c);
  const Colour paw = far ? farColour(pawColour(k)) : pawColour(k);
  // The paw sits slightly forward, to the right. Drawing order is call order, which is why the
  // side poses add far legs before the body and near legs after it.
  f.add(ellipse({foot.x + 0.8, foot.y + 0.1}, 3.0, 2.1), paw);
}

void tail(Figure& f, std::vector<Point> path) {
  const CatCoat& k = f.coat();
  // The path is copied, since the stripes or the white tip still need it.
  const Shape s = stroke(path, 2.9, 1.9);
  f.add(s, is(k, "siamese") ? k.shade : k.coat);
  if (is(k, "tabby")) {
    for (double t : {0.3, 0.52, 0.74, 0.93}) {
      auto [p, d] = along(path, t);
      // n is the direction turned by a quarter, so the stripe runs across the tail. It reaches 4
      // to each side, beyond the widest half-width of 2.9, and the clip trims it to the tail.
      const Point n{-d.y, d.x};
      f.clipped(stroke({p + n * 4, p - n * 4}, 0.9), k.shade, s);
    }
  } else if (whitePaws(k)) {
    f.clipped(circle(path.back(), 3.2), kWhite, s);
  }
}

// ---------------------------------------------------------------- body

// The trunk, turned by `degrees` about its centre; `front` for a cat facing the viewer.
void body(Figure& f, Point c, double rx, double ry, double degrees, bool front = false) {
  const CatCoat& k = f.coat();
  // Everything below is placed in the turned frame. Positive degrees lower the right end, which is
  // the chest in a side pose.
  auto turned = f.turn(c, degrees);
  const Shape trunk = ellipse(c, rx, ry);
  f.add(trunk, k.coat);
  if (front) {
    // The pale chest goes on before the markings, so stripes and patches lie over it.
    f.clipped(ellipse({c.x, c.y - ry * 0.05}, rx * 0.52, ry * 0.72), chestColour(k), trunk);
  } else {
    // Sets how far up the flank the pale underside climbs. Its top lies 0.75 - belly * 1.1
    // half-heights below the centre: 0.068 for 0.62, almost at the middle, and 0.255 for 0.45.
    const double belly = is(k, "tuxedo") || is(k, "calico") ? 0.62 : 0.45;
    f.clipped(ellipse({c.x + rx * 0.2, c.y + ry * 0.75}, rx * 0.78, ry * belly * 1.1), chestColour(k), trunk);
  }
  if (is(k, "tabby")) {
    for (int i = -2; i <= 2; ++i) {
      const double x = c.x + i * rx * (front ? 0.0 : 0.32);
      if (front) {
        const double side = i < 0 ? -1 : 1;
        // Without the middle value two stripes remain on each side, one level with the centre and
        // one 0.35 ry below it.
        if (i == 0) continue;
        const double y = c.y - ry * 0.35 + std::abs(i) * ry * 0.35;
        // Starts outside the trunk, at 1.1 rx, so the clip ends the stripe flush with the outline.
        f.clipped(stroke({{c.x + side * rx * 1.1, y}, {c.x + side * rx * 0.62, y + ry * 0.1}}, ry * 0.07),
                  k.shade, trunk);
      } else {
        // Starts above the back for the same reason, then narrows towards the middle of the flank
        // and leans a little to the rear.
        f.clipped(stroke({{x + rx * 0.06, c.y - ry * 1.1},
                          {x - rx * 0.04, c.y - ry * 0.55},
                          {x - rx * 0.1, c.y - ry * 0.05}},
                         ry * 0.13, ry * 0.05),
                  k.shade, trunk);
      }
    }
  } else if (is(k, "calico")) {
    f.clipped(ellipse({c.x - rx * 0.4, c.y - ry * 0.45}, rx * 0.5, ry * 0.62, 15), k.patch, trunk);
    f.clipped(ellipse({c.x + rx * 0.45, c.y - ry * 0.6}, rx * 0.34, ry * 0.45, -10), k.shade, trunk);
  } else if (is(k, "spots")) {
    // The offsets follow both radii but the size follows ry alone, so the spots stay round on a
    // long trunk.
    for (auto [dx, dy, r] :
         {std::tuple{-0.45, -0.3, 0.26}, {0.15, -0.55, 0.22}, {0.55, -0.1, 0.18}, {-0.1, 0.2, 0.16}})
      f.clipped(circle({c.x + dx * rx, c.y + dy * ry}, r * ry), k.shade, trunk);
  } else if (is(k, "siamese")) {
    // Centred just past the left end, so in a side pose the dark shading falls on the rump; its
    // partial opacity lets the coat show through.
    f.clipped(ellipse({c.x - rx * 1.05, c.y}, rx * 0.55, ry * 1.2), k.shade.withAlpha(0.55f), trunk);
  }
}

// ---------------------------------------------------------------- faces

void eye(Figure& f, Point c, double r, Face face, bool left) {
  // Sizes here are fractions of r, which is the radius of the head and not of the eye.
  const CatCoat& k = f.coat();
  const Colour ink = k.outline;
  switch (face) {
    case Face::Happy:
      // With y down, 200 to 340 degrees is the top of the circle, so the closed eye bows upward.
      f.detail(stroke(arcPoints({c.x, c.y + r * 0.1}, r * 0.15, 200, 340, 8), r * 0.05), ink);
      return;
    case Face::Sleep:
    case Face::Yawn:
      // The bottom of the circle this time, 20 to 160 degrees, so the lid hangs downward.
      f.detail(stroke(arcPoints({c.x, c.y - r * 0.1}, r * 0.15, 20, 160, 8), r * 0.05), ink);
      return;
    case Face::Squint:
      f.detail(stroke({{c.x - r * 0.14, c.y}, {c.x + r * 0.14, c.y + r * 0.02}}, r * 0.05), ink);
      return;
    default:
      break;
  }
  // The remaining faces share one open eye, built from the back: rim, iris, pupil, highlight. The
  // sad ones are flatter.
  const bool sad = face == Face::Sad || face == Face::Tearful;
  const double ry = sad ? 0.19 : 0.23;
  // Both eyes shift the same way. The pupil then reaches 0.07 r + 0.075 r = 0.145 r from the
  // centre, just inside the iris at 0.15 r.
  const double look = face == Face::Aside ? r * 0.07 : 0;
  // The rim is 0.04 r larger than the iris both ways: for a head radius of 10, 1.9 by 2.7 around
  // 1.5 by 2.3.
  f.detail(ellipse(c, r * 0.19, r * (ry + 0.04)), ink);
  f.detail(ellipse(c, r * 0.15, r * ry), k.eyes);
  f.detail(ellipse({c.x + look, c.y + r * 0.02}, r * 0.075, r * (ry - 0.04)), Colour::parse("#24212b"));
  f.detail(circle({c.x + look + r * 0.05, c.y - r * 0.08}, r * 0.055), kWhite);
  if (sad) {  // a worried brow slanting down to the outside
    const double out = left ? -1 : 1;
    f.detail(stroke({{c.x - out * r * 0.1, c.y - r * 0.34}, {c.x + out * r * 0.2, c.y - r * 0.26}}, r * 0.04),
             ink);
  }
  // One tear is enough, so the left eye gets none. The profile head passes left as false and
  // therefore shows it too.
  if (face == Face::Tearful && !left)
    f.detail(ellipse({c.x + r * 0.06, c.y + r * 0.38}, r * 0.07, r * 0.11), kTear);
}

void ear(Figure& f, Point base, Point tip, Point back, bool far, double droop, Point pivot) {
  const CatCoat& k = f.coat();
  // Turns the ear on top of the head's own tilt, which the caller still holds in place.
  auto dropped = f.turn(pivot, droop);
  const Colour c = is(k, "siamese") ? k.shade : k.coat;
  // Growing the triangle rounds its corners. The 0.7 is in figure units and does not follow the
  // size of the head.
  const Shape outer = polygon({base, tip, back}).grown(0.7);
  f.add(outer, far ? farColour(c) : c);
  if (!far) {
    const Point mid = (base + back) * 0.5;
    // The same triangle drawn in towards the middle of the ear's foot, which leaves a rim of coat
    // around it. A far ear shows no inside.
    f.clipped(polygon({lerp(mid, base, 0.55), lerp(mid, tip, 0.7), lerp(mid, back, 0.55)}), kInnerEar, outer);
  }
}

void whiskers(Figure& f, Point root, double r, double side) {
  const Colour ink = f.coat().outline.withAlpha(0.75f);
  // The three hairs fan out from one root, ending 0.192 r above it, 0.08 r below and 0.352 r
  // below.
  for (double a : {-0.12, 0.05, 0.22})
    f.detail(stroke({root, {root.x + side * r * 0.75, root.y + a * r * 1.6}}, r * 0.025), ink);
}

struct HeadStyle {
  Face face = Face::Open;
  double tilt = 0;  // degrees, clockwise
  bool earsDown = false;
  bool blush = false;
};

// A head seen from the front.
void headFront(Figure& f, Point c, double r, const HeadStyle& s) {
  const CatCoat& k = f.coat();
  // Held to the end of the method, so ears, markings and face tilt together about the head's
  // centre.
  auto tilted = f.turn(c, s.tilt);
  const double droop = s.earsDown ? 38 : 0;
  // The ears come before the head, which then covers their roots. Drooping turns this one
  // anticlockwise and the other clockwise, so both fall outward.
  ear(f, {c.x - r * 0.92, c.y - r * 0.15}, {c.x - r * 0.72, c.y - r * 1.28}, {c.x - r * 0.12, c.y - r * 0.78},
      false, -droop, {c.x - r * 0.5, c.y - r * 0.5});
  ear(f, {c.x + r * 0.92, c.y - r * 0.15}, {c.x + r * 0.72, c.y - r * 1.28}, {c.x + r * 0.12, c.y - r * 0.78},
      false, droop, {c.x + r * 0.5, c.y - r * 0.5});
  const Shape head = ellipse(c, r, r * 0.9);
  f.add(head, k.coat);
  if (is(k, "tabby")) {
    for (double dx : {-0.22, 0.0, 0.22})
      f.clipped(
          stroke({{c.x + dx * r, c.y - r * 0.95}, {c.x + dx * r * 0.8, c.y - r * 0.55}}, r * 0.07, r * 0.03),
          k.shade, head);
  } else if (is(k, "calico")) {
    f.clipped(ellipse({c.x - r * 0.6, c.y - r * 0.55}, r * 0.55, r * 0.5), k.patch, head);
  } else if (is(k, "siamese")) {
    f.clipped(ellipse({c.x, c.y + r * 0.3}, r * 0.55, r * 0.5), k.shade.withAlpha(0.8f), head);
  } else if (is(k, "spots")) {
    f.clipped(circle({c.x + r * 0.55, c.y - r * 0.5}, r * 0.3), k.shade, head);
  }
  const Colour muzzle = is(k, "tuxedo") || is(k, "calico") || is(k, "socks") ? kWhite : k.belly;
  // The dark mask takes the place of the pale muzzle here.
  if (!is(k, "siamese")) {
    f.clipped(ellipse({c.x - r * 0.2, c.y + r * 0.4}, r * 0.3, r * 0.24), muzzle, head);
    f.clipped(ellipse({c.x + r * 0.2, c.y + r * 0.4}, r * 0.3, r * 0.24), muzzle, head);
  }
  if (s.blush) {
    f.detail(ellipse({c.x - r * 0.58, c.y + r * 0.28}, r * 0.16, r * 0.1), kBlush.withAlpha(0.6f));
    f.detail(ellipse({c.x + r * 0.58, c.y + r * 0.28}, r * 0.16, r * 0.1), kBlush.withAlpha(0.6f));
  }
  eye(f, {c.x - r * 0.38, c.y - r * 0.02}, r, s.face, true);
  eye(f, {c.x + r * 0.38, c.y - r * 0.02}, r, s.face, false);
  // The small growth rounds the corners of the triangle.
  f.detail(polygon({{c.x - r * 0.11, c.y + r * 0.2}, {c.x + r * 0.11, c.y + r * 0.2}, {c.x, c.y + r * 0.32}})
               .grown(r * 0.03),
           k.nose);
  const Colour ink = k.outline;
  const double w = r * 0.035;
  if (s.face == Face::Yawn) {
    f.detail(ellipse({c.x, c.y + r * 0.52}, r * 0.17, r * 0.2), Colour::parse("#7a2e3a"));
    f.detail(ellipse({c.x, c.y + r * 0.62}, r * 0.1, r * 0.07), kInnerEar);
  } else if (s.face == Face::Sad || s.face == Face::Tearful) {
    // The top of a circle, so the corners of the mouth point down.
    f.detail(stroke(arcPoints({c.x, c.y + r * 0.6}, r * 0.13, 215, 325, 8), w), ink);
  } else {
    // Two small arcs of radius 0.1 r with centres 0.1 r either side of the middle, so they meet
    // under the nose.
    f.detail(stroke(arcPoints({c.x - r * 0.1, c.y + r * 0.34}, r * 0.1, 10, 170, 8), w), ink);
    f.detail(stroke(arcPoints({c.x + r * 0.1, c.y + r * 0.34}, r * 0.1, 10, 170, 8), w), ink);
  }
  whiskers(f, {c.x - r * 0.45, c.y + r * 0.38}, r, -1);
  whiskers(f, {c.x + r * 0.45, c.y + r * 0.38}, r, 1);
}

// A head in profile, facing right.
void headSide(Figure& f, Point c, double r, const HeadStyle& s) {
  const CatCoat& k = f.coat();
  auto tilted = f.turn(c, s.tilt);
  const double droop = s.earsDown ? 40 : 0;
  // The far ear goes behind the head, while the near one is added after the head and its markings
  // to lie over them. Both droop the same way, the far one a little less.
  ear(f, {c.x - r * 0.05, c.y - r * 0.62}, {c.x + r * 0.28, c.y - r * 1.3}, {c.x + r * 0.62, c.y - r * 0.55},
      true, droop * 0.8, {c.x + r * 0.3, c.y - r * 0.6});
  const Shape head = ellipse(c, r, r * 0.88);
  // Reaches 1.12 r to the right, past the head's own edge, and joins the silhouette so the muzzle
  // shows in the outline.
  const Shape snout = ellipse({c.x + r * 0.72, c.y + r * 0.3}, r * 0.4, r * 0.32);
  f.add(head, k.coat);
  f.add(snout, is(k, "siamese") ? k.shade : k.coat);
  if (is(k, "tabby")) {
    for (double dx : {-0.3, -0.05, 0.2})
      f.clipped(stroke({{c.x + dx * r, c.y - r * 0.92}, {c.x + dx * r - r * 0.05, c.y - r * 0.5}}, r * 0.08,
                       r * 0.03),
                k.shade, head);
  } else if (is(k, "calico")) {
    f.clipped(ellipse({c.x - r * 0.55, c.y - r * 0.4}, r * 0.6, r * 0.55), k.patch, head);
  } else if (is(k, "siamese")) {
    f.clipped(ellipse({c.x + r * 0.55, c.y + r * 0.25}, r * 0.5, r * 0.45), k.shade.withAlpha(0.85f), head);
  } else if (is(k, "spots")) {
    f.clipped(circle({c.x - r * 0.45, c.y - r * 0.45}, r * 0.3), k.shade, head);
  }
  // Clipped to the snout, not the head, because the white has to follow the part that sticks out.
  if (is(k, "tuxedo") || is(k, "calico") || is(k, "socks"))
    f.clipped(ellipse({c.x + r * 0.8, c.y + r * 0.42}, r * 0.42, r * 0.28), kWhite, snout);
  ear(f, {c.x - r * 0.72, c.y - r * 0.4}, {c.x - r * 0.52, c.y - r * 1.25}, {c.x + r * 0.05, c.y - r * 0.78},
      false, droop, {c.x - r * 0.35, c.y - r * 0.6});
  if (s.blush) f.detail(ellipse({c.x + r * 0.3, c.y + r * 0.32}, r * 0.17, r * 0.1), kBlush.withAlpha(0.6f));
  // The one visible eye counts as a right eye, which sets the slant of a sad brow.
  eye(f, {c.x + r * 0.36, c.y - r * 0.1}, r, s.face, false);
  f.detail(ellipse({c.x + r * 1.07, c.y + r * 0.16}, r * 0.09, r * 0.08), k.nose);
  const Colour ink = k.outline;
  // Squinting opens the mouth as well, so eating, the litter box and scratching show it without a
  // face of their own.
  if (s.face == Face::Yawn || s.face == Face::Squint) {
    f.detail(ellipse({c.x + r * 0.78, c.y + r * 0.5}, r * 0.14, r * 0.11), Colour::parse("#7a2e3a"));
  } else {
    // Moves the rear end of the mouth line: 0.58 r below the centre for a sad cat, 0.46 r
    // otherwise, against 0.42 r at the front.
    const double down = s.face == Face::Sad || s.face == Face::Tearful ? 0.08 : -0.04;
    f.detail(stroke({{c.x + r * 1.0, c.y + r * 0.42}, {c.x + r * 0.82, c.y + r * (0.5 + down)}}, r * 0.035),
             ink);
  }
  whiskers(f, {c.x + r * 0.85, c.y + r * 0.33}, r, 1);
}

// ---------------------------------------------------------------- poses

// The walks and runs carry the head high over the chest, where the wearables expect it.
void sideWalk(Figure& f, int step, bool sad) {
  // Legs move in diagonal pairs. With step 1 the near foreleg goes forward to 38.2 and the far
  // hind leg to 23.2, while the other two go back to 28.8 and 14.8; step -1 swaps the pairs.
  const double s = step * 3.2;
  const double lift = sad ? 1.5 : 0;
  tail(f, sad ? std::vector<Point>{{14, 41}, {9, 45}, {6, 50}, {5, 53}}
              : std::vector<Point>{{14, 38}, {8, 32}, {7, 24}, {10 + step * 1.5, 19}});
  leg(f, {{32, 44 + lift}, {32 - s, kGround - 1}}, true);
  leg(f, {{20, 44 + lift}, {20 + s, kGround - 1}}, true);
  // The trunk drops 0.6 on the second step, which gives the walk its bob. A sad cat tips forward
  // instead of carrying its chest up.
  body(f, {26, 41 + lift + (step > 0 ? 0 : 0.6)}, 13, 8.5, sad ? 3 : -3);
  leg(f, {{35, 45 + lift}, {35 + s, kGround - 1}}, false);
  leg(f, {{18, 45 + lift}, {18 - s, kGround - 1}}, false);
  headSide(f, sad ? Point{36, 29.5} : Point{34, 26}, 9.5,
           {.face = sad ? Face::Sad : Face::Open, .tilt = sad ? 12.0 : 0.0, .earsDown = sad});
}

void sideRun(Figure& f, bool gathered) {
  // At full stretch the feet end between y = 47 and 51, above the ground line, so this frame is
  // airborne; the gathered one has its feet down.
  if (!gathered) {
    tail(f, {{14, 36}, {7, 32}, {2, 30}});
    leg(f, {{35, 41}, {42, 46}, {48, 48}}, true);
    leg(f, {{21, 41}, {13, 46}, {9, 50}}, true);
    body(f, {29, 38}, 16, 7.5, -4);
    leg(f, {{38, 42}, {45, 47}, {51, 51}}, false);
    leg(f, {{19, 41}, {11, 45}, {6, 47}}, false);
    headSide(f, {42, 28.5}, 9, {.face = Face::Open, .tilt = 6});
  } else {  // legs gathered under an arched back
    tail(f, {{14, 35}, {8, 31}, {3, 29}});
    leg(f, {{33, 41}, {36, 48}, {33, kGround - 1}}, true);
    leg(f, {{23, 41}, {19, 48}, {24, kGround - 1}}, true);
    body(f, {29, 37}, 14.5, 8.5, -2);
    leg(f, {{36, 42}, {39, 49}, {37, kGround - 1}}, false);
    leg(f, {{21, 42}, {17, 49}, {21, kGround - 1}}, false);
    headSide(f, {42, 28.5}, 9, {.face = Face::Open, .tilt = -4});
  }
}

void eat(Figure& f, bool chew) {
  // Crouched behind the bowl, head bent down into it.
  tail(f, {{13, 44}, {7, 48}, {7, 54}, {14, 56}});
  leg(f, {{32, 47}, {34, kGround - 1}}, true);
  leg(f, {{19, 47}, {21, kGround - 1}}, true);
  // The positive turn lowers the chest towards the bowl.
  body(f, {25, 45}, 13.5, 8.5, 8);
  leg(f, {{35, 48}, {37, kGround - 1}}, false);
  leg(f, {{17, 48}, {16, kGround - 1}}, false);
  // Chewing moves the head down by one point and changes to the squint, which opens the mouth.
  headSide(f, {40, chew ? 45.0 : 44.0}, 8.5, {.face = chew ? Face::Squint : Face::Happy, .tilt = 24});
}

void litter(Figure& f, bool alt) {
  tail(f, alt ? std::vector<Point>{{16, 40}, {11, 30}, {10, 21}, {13, 16}}
              : std::vector<Point>{{16, 40}, {11, 29}, {10, 18}});
  leg(f, {{33, 46}, {35, kGround - 1}}, true);
  leg(f, {{21, 48}, {24, kGround - 1}}, true);
  // A negative turn raises the chest, leaving the hindquarters low in a squat.
  body(f, {27, 44}, 12.5, 9, -14);
  leg(f, {{36, 46}, {38, kGround - 1}}, false);
  leg(f, {{19, 49}, {17, kGround - 1}}, false);
  headSide(f, {39, alt ? 26.5 : 26.0}, 9.5, {.face = Face::Squint, .tilt = alt ? -4.0 : 0.0});
}

struct Sitting {
  HeadStyle head;
  double headDrop = 0;  // the head sits lower: a sad or tired cat
  bool pawUp = false;   // the right forepaw raised to the mouth (grooming)
  bool tailUp = false;
  double stretch = 0;  // taller and straighter, waking up
};

void sitFront(Figure& f, const Sitting& s) {
  const CatCoat& k = f.coat();
  tail(f, s.tailUp ? std::vector<Point>{{38, 51}, {46, 50}, {50, 42}, {48, 34}}
                   : std::vector<Point>{{38, 52}, {46, 55}, {52, 51}, {53, 45}});
  for (double x : {20.0, 40.0}) f.add(ellipse({x, 49}, 6.5, 6.8), k.coat);  // haunches
  // Raising the centre by stretch and adding stretch to the half-height keeps the bottom at 54 and
  // lifts the top by twice as much. The head rises by that same double amount, so it stays seated
  // on the trunk.
  body(f, {30, 42 - s.stretch}, 11.5, 12 + s.stretch, 0, true);
  const Point head{30, 25 - s.stretch * 2 + s.headDrop};
  leg(f, {{25.5, 40}, {25.5, kGround - 1}}, false);
  if (s.pawUp) {
    // The paw's height is taken from the head, so it follows a lowered or stretched head.
    leg(f, {{34, 40}, {38, 36}, {35, head.y + 7}}, false);
  } else {
    leg(f, {{34.5, 40}, {34.5, kGround - 1}}, false);
  }
  headFront(f, head, 10.5, s.head);
}

void stringPlay(Figure& f, bool alt) {
  const CatCoat& k = f.coat();
  tail(f, {{21, 52}, {13, 55}, {7, 52}, {6, 47}});
  // The forelegs trade places between the two frames: the far one reaches up in one, the near one
  // in the other. This one is behind the body and its partner is added after it.
  leg(f,
      alt ? std::vector<Point>{{33, 31}, {41, 22}, {44, 13}}
          : std::vector<Point>{{33, 32}, {39, 36}, {41, 40}},
      true);
  f.add(ellipse({25, 49}, 8, 6.5), k.coat);  // the haunch it sits on
  body(f, {28, 40}, 9, 13, -22);
  f.add(ellipse({31, kGround - 1}, 4, 2.1), pawColour(k));
  leg(f,
      alt ? std::vector<Point>{{35, 33}, {40, 38}, {42, 42}}
          : std::vector<Point>{{35, 32}, {43, 24}, {46, 14}},
      false);
  headSide(f, {34, 22}, 9.5, {.face = Face::Open, .tilt = -18});
}

void woolPlay(Figure& f, bool alt) {
  tail(f, {{14, 38}, {8, 30}, {11, 23}, {8, 18}});
  leg(f, {{34, 48}, {39, kGround - 1}}, true);
  leg(f, {{19, 43}, {20, kGround - 1}}, true);
  body(f, {27, 43}, 14, 8, 14);
  // Only this near foreleg changes between the frames, reaching from x = 45 out to 53 as if
  // pushing the ball.
  leg(f,
      alt ? std::vector<Point>{{37, 49}, {42, 53}, {45, kGround - 1}}
          : std::vector<Point>{{37, 49}, {46, 52}, {53, 53}},
      false);
  leg(f, {{17, 43}, {15, kGround - 1}}, false);
  headSide(f, {43, 45}, 8.5, {.face = Face::Open, .tilt = 10});
}

void scratch(Figure& f, bool alt) {
  // Crouched over the low scratcher, hindquarters up, forepaws raking it in turn.
  tail(f, {{14, 36}, {8, 30}, {6, 22}, {9, alt ? 17.0 : 19.0}});
  leg(f, {{19, 41}, {18, kGround - 1}}, true);
  // The forepaws swap reach: this one stands at 44 while the near one is at 51, then at 50 while
  // the near one is at 45.
  leg(f, {{34, 47}, {alt ? 44.0 : 50.0, kGround - 1}}, true);
  body(f, {26, 40}, 13, 8, 16);
  leg(f, {{22, 43}, {23, kGround - 1}}, false);
  leg(f, {{36, 48}, {alt ? 51.0 : 45.0, kGround - 1}}, false);
  headSide(f, {39, 41.5}, 9, {.face = Face::Squint, .tilt = 8});
}

void sleepMark(Figure& f, Point at, double size) {
  // Four points in the order of a written Z: across the top, down the diagonal, across the bottom.
  f.detail(stroke({at, {at.x + size, at.y}, {at.x, at.y + size}, {at.x + size, at.y + size}}, size * 0.16),
           kSleepMark);
}

void sleep(Figure& f, bool breatheIn) {
  const CatCoat& k = f.coat();
  const double grow = breatheIn ? 0.7 : 0;
  // Breathing in lifts the back by 1.05, from 39.5 to 38.45, but lowers the underside by just
  // 0.35, so the cat seems to swell upward from the floor.
  body(f, {29, 48 - grow * 0.5}, 17 + grow, 8.5 + grow, 0);
  headFront(f, {40, 46}, 8.5, {.face = Face::Sleep, .tilt = 18});
  // The tail wraps round the front, over the paws.
  tail(f, {{13, 51}, {15, 56}, {28, 57.5}, {41, 55.5}});
  f.add(ellipse({46, 54}, 3.2, 2.1), pawColour(k));
  sleepMark(f, {47, 33}, 4);
  // The second, smaller mark comes and goes with the breath.
  if (breatheIn) sleepMark(f, {52, 24}, 3);
}

// The pose of each frame of the sheet, by frame number.
using Pose = void (*)(Figure&);
// Indexed by frame number directly, so slot 0 is a placeholder and the order of entries must not
// change. Left and right frames hold the same pose, since drawCatFrame does the mirroring.
const Pose kPoses[] = {
    nullptr,
    // 1-2 grooming, 3-4 eating, 5-6 litter box, 7-8 being petted
    [](Figure& f) { sitFront(f, {.head = {.face = Face::Happy, .tilt = -8}, .pawUp = true}); },
    [](Figure& f) { sitFront(f, {.head = {.face = Face::Happy, .tilt = 6}, .pawUp = true}); },
    [](Figure& f) { eat(f, false); },
    [](Figure& f) { eat(f, true); },
    [](Figure& f) { litter(f, false); },
    [](Figure& f) { litter(f, true); },
    [](Figure& f) {
      sitFront(f, {.head = {.face = Face::Happy, .tilt = -10, .blush = true}, .tailUp = true});
    },
    [](Figure& f) {
      sitFront(f, {.head = {.face = Face::Happy, .tilt = 10, .blush = true}, .tailUp = true});
    },
    // 9-10 batting a ball on a string, 11-12 a wool ball
    [](Figure& f) { stringPlay(f, false); },
    [](Figure& f) { stringPlay(f, true); },
    [](Figure& f) { woolPlay(f, false); },
    [](Figure& f) { woolPlay(f, true); },
    // 13-14 running left, 15-16 right, 17-18 scratching
    [](Figure& f) { sideRun(f, false); },
    [](Figure& f) { sideRun(f, true); },
    [](Figure& f) { sideRun(f, false); },
    [](Figure& f) { sideRun(f, true); },
    [](Figure& f) { scratch(f, false); },
    [](Figure& f) { scratch(f, true); },
    // 19 sitting, 20 a spare glance aside, 21-22 sitting sad
    [](Figure& f) { sitFront(f, {.head = {.face = Face::Open}}); },
    [](Figure& f) { sitFront(f, {.head = {.face = Face::Aside, .tilt = 6}, .tailUp = true}); },
    [](Figure& f) { sitFront(f, {.head = {.face = Face::Sad, .earsDown = true}, .headDrop = 3}); },
    [](Figure& f) {
      sitFront(f, {.head = {.face = Face::Tearful, .tilt = 6, .earsDown = true}, .headDrop = 4});
    },
    // 23-24 asleep, 25 waking with a yawn
    [](Figure& f) { sleep(f, false); },
    [](Figure& f) { sleep(f, true); },
    [](Figure& f) { sitFront(f, {.head = {.face = Face::Yawn, .tilt = -4}, .stretch = 1.5}); },
    // 26-27 walking left, 28-29 right, 30-31 sad walk left, 32-33 right
    [](Figure& f) { sideWalk(f, 1, false); },
    [](Figure& f) { sideWalk(f, -1, false); },
    [](Figure& f) { sideWalk(f, 1, false); },
    [](Figure& f) { sideWalk(f, -1, false); },
    [](Figure& f) { sideWalk(f, 1, true); },
    [](Figure& f) { sideWalk(f, -1, true); },
    [](Figure& f) { sideWalk(f, 1, true); },
    [](Figure& f) { sideWalk(f, -1, true); },
};
// Leaves out the placeholder, which makes this the highest valid frame number.
constexpr int kFrames = int(std::size(kPoses)) - 1;

}  // namespace

void drawCatFrame(Canvas& canvas, const CatCoat& coat, int frame) {
  // A number outside the sheet draws nothing. The check also keeps the null entry at 0 from being
  // called.
  if (frame < 1 || frame > kFrames) return;
  // The walk, sad walk and run frames without "Right" face left, and so do eating, the litter
  // box and scratching: the right-facing pose mirrored.
  const bool left = (frame >= 3 && frame <= 6) || frame == 13 || frame == 14 || frame == 17 || frame == 18 ||
                    frame == 26 || frame == 27 || frame == 30 || frame == 31;
  // The mirror sends x to 60 - x, so a tail tip at 5 lands at 55 and the figure stays in its
  // frame. The guard must live until the drawing below is done, because the canvas applies its
  // transform at fill time.
  auto mirror = canvas.push(left ? Affine::translate(60, 0) * Affine::scale(-1, 1) : Affine{});
  Figure f(coat, 1.1);
  // The pose only collects parts; nothing reaches the canvas until draw.
  kPoses[frame](f);
  f.draw(canvas);
}

void drawCatPortrait(Canvas& canvas, const CatCoat& coat, Point c, double r, Face face) {
  // The edge scales with the head, so a portrait of any size keeps the proportions of the sprites:
  // a radius of 10.5 gives 1.05, close to the 1.1 used for frames.
  Figure f(coat, r * 0.1);
  headFront(f, c, r, {.face = face, .blush = true});
  f.draw(canvas);
}

void paintCatFrame(Canvas& canvas, const Row& row, const Picture& picture) {
  const CatCoat coat = CatCoat::fromRow(row);
  // The frame box is in the sheet's points; the figure is laid out on a 60-point frame.
  auto unit = canvas.push(Affine::translate(picture.box.x0, picture.box.y0) *
                          Affine::scale(picture.box.width() / 60, picture.box.height() / 60));
  // Runs under the unit guard, so the mirror is applied inside the frame box. A box 120 wide at x
  // = 240 takes the figure's x = 30 to 30 * 2 + 240 = 300.
  drawCatFrame(canvas, coat, picture.frame);
}

}  // namespace artgen
