/*
 * Builds the 78 field names of the lecturer panel once, on the first call: seven head fields at
 * 0..6, T1..T31 at 7..37, D1..D31 at 38..68, and nine tail fields at 69..77.
 */
#include "core/lecturer_fields.h"

namespace core {

const std::array<std::string, 78>& BoundFields() {
  static const std::array<std::string, 78> fields = [] {
    std::array<std::string, 78> f;
    const char* head[] = {"Kontrol", "Sicilno", "Adi", "Soyadi", "Unvani", "Bankano", "Matrahi"};
    for (int i = 0; i < 7; ++i) f[i] = head[i];
    for (int d = 1; d <= 31; ++d) {
      f[6 + d] = "T" + std::to_string(d);
      f[37 + d] = "D" + std::to_string(d);
    }
    const char* tail[] = {"Teoriktoplam", "Digertoplam",  "Ucret", "Ucretzamli",   "TeorikTutari",
                          "Digertutari",  "Ucrettoplami", "Banno", "VergiKimlikNo"};
    for (int i = 0; i < 9; ++i) f[69 + i] = tail[i];
    return f;
  }();
  return fields;
}

}  // namespace core
