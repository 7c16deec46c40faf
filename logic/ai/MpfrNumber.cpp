/*
 * Wraps an MPFR number in a value type that owns its storage: each constructor initialises it and
 * the destructor clears it. Copies take over the source's precision, and products and quotients of
 * two numbers use the larger precision of the pair. Rounding follows one mode read at start-up.
 */
#include "logic/ai/MpfrNumber.h"

namespace xq::druvan {

// Read once during static initialisation; later changes to MPFR's defaults do not reach this
// class.
const int MpfrNumber::defaultPrecision = static_cast<int>(mpfr_get_default_prec());
const mpfr_rnd_t MpfrNumber::defaultRounding = mpfr_get_default_rounding_mode();

MpfrNumber::MpfrNumber(long value) {
  mpfr_init2(value_, defaultPrecision);
  mpfr_set_si(value_, value, defaultRounding);
}

MpfrNumber::MpfrNumber(const MpfrNumber& other) {
  mpfr_init2(value_, mpfr_get_prec(other.value_));
  mpfr_set(value_, other.value_, defaultRounding);
}

MpfrNumber::MpfrNumber(MpfrNumber&& other) noexcept {
  mpfr_init2(value_, mpfr_get_prec(other.value_));
  // The swap needs an initialised target, and leaves the source a valid NaN that its destructor
  // can clear.
  mpfr_swap(value_, other.value_);
}

MpfrNumber& MpfrNumber::operator=(const MpfrNumber& other) {
  if (this != &other) {
    // mpfr_set_prec discards the old value, so self-assignment without the check would lose the
    // number.
    mpfr_set_prec(value_, mpfr_get_prec(other.value_));
    mpfr_set(value_, other.value_, defaultRounding);
  }
  return *this;
}

MpfrNumber& MpfrNumber::operator=(MpfrNumber&& other) noexcept {
  if (this != &other) mpfr_swap(value_, other.value_);
  return *this;
}

MpfrNumber::~MpfrNumber() { mpfr_clear(value_); }

MpfrNumber& MpfrNumber::operator+=(double d) {
  MpfrNumber addend;
  mpfr_set_d(addend.value_, d, defaultRounding);
  mpfr_add(value_, value_, addend.value_, defaultRounding);
  return *this;
}

float MpfrNumber::toFloat() const { return static_cast<float>(mpfr_get_d(value_, defaultRounding)); }

int MpfrNumber::precision() const { return static_cast<int>(mpfr_get_prec(value_)); }

void MpfrNumber::releaseThreadCache() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }

MpfrNumber operator*(const MpfrNumber& a, const MpfrNumber& b) {
  const bool aWider = mpfr_get_prec(a.value_) > mpfr_get_prec(b.value_);
  // Starting from the wider operand gives the product its precision; swapping the factors does not
  // change the result.
  MpfrNumber product(aWider ? a : b);
  mpfr_mul(product.value_, product.value_, (aWider ? b : a).value_, MpfrNumber::defaultRounding);
  return product;
}

MpfrNumber operator*(const MpfrNumber& x, long m) {
  MpfrNumber product(x);
  mpfr_mul_si(product.value_, product.value_, m, MpfrNumber::defaultRounding);
  return product;
}

MpfrNumber operator/(const MpfrNumber& a, const MpfrNumber& b) {
  MpfrNumber quotient(a);
  // Operands cannot be swapped here, so the copy is widened instead; mpfr_prec_round keeps its
  // value, unlike mpfr_set_prec.
  if (mpfr_get_prec(b.value_) > mpfr_get_prec(quotient.value_))
    mpfr_prec_round(quotient.value_, mpfr_get_prec(b.value_), MpfrNumber::defaultRounding);
  mpfr_div(quotient.value_, quotient.value_, b.value_, MpfrNumber::defaultRounding);
  return quotient;
}

MpfrNumber operator/(const MpfrNumber& x, long m) {
  MpfrNumber quotient(x);
  mpfr_div_si(quotient.value_, quotient.value_, m, MpfrNumber::defaultRounding);
  return quotient;
}

}  // namespace xq::druvan
