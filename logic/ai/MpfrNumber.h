#pragma once

#include <mpfr.h>

namespace xq::druvan {

// One multiple-precision number that owns its limbs. Every number starts at
// the precision read once at start-up and every operation rounds with the
// rounding mode read at the same time, never with the calling thread's
// current MPFR defaults.
class MpfrNumber {
 public:
  // MPFR's defaults as read by a static initialiser before main: 53 bits
  // and round to nearest, since the program never changes them. No number
  // may therefore be created by another static initialiser.
  static const int defaultPrecision;
  static const mpfr_rnd_t defaultRounding;

  // A number at the default precision holding value.
  explicit MpfrNumber(long value = 0);
  // A number at the source's precision holding the source's value.
  MpfrNumber(const MpfrNumber& other);
  // Takes the source's limbs; the source is left a valid number (NaN) at
  // the same precision, so it can still be assigned to or destroyed.
  MpfrNumber(MpfrNumber&& other) noexcept;
  MpfrNumber& operator=(const MpfrNumber& other);
  MpfrNumber& operator=(MpfrNumber&& other) noexcept;
  ~MpfrNumber();

  // Adds d, first set into a temporary at the default precision.
  MpfrNumber& operator+=(double d);

  // The value as a float, read under the default rounding.
  float toFloat() const;
  int precision() const;

  // Frees the MPFR caches of the calling thread; a decision thread calls
  // this before it ends.
  static void releaseThreadCache();

  friend MpfrNumber operator*(const MpfrNumber& a, const MpfrNumber& b);
  friend MpfrNumber operator*(const MpfrNumber& x, long m);
  friend MpfrNumber operator/(const MpfrNumber& a, const MpfrNumber& b);
  friend MpfrNumber operator/(const MpfrNumber& x, long m);

 private:
  mpfr_t value_;
};

// a times b at the larger of the two precisions.
MpfrNumber operator*(const MpfrNumber& a, const MpfrNumber& b);
// x times m at x's precision.
MpfrNumber operator*(const MpfrNumber& x, long m);
// a divided by b; a is first raised to b's precision when that is larger.
MpfrNumber operator/(const MpfrNumber& a, const MpfrNumber& b);
// x divided by m at x's precision.
MpfrNumber operator/(const MpfrNumber& x, long m);

}  // namespace xq::druvan
