#pragma once
// The runs every money test agrees on: air time, fractures, distance and height beyond the
// barrier, and the money the formula gives them (before any goal reward). Level 0's goal asks
// for more than 100 m, so the runs past 100 m complete it.
#include <array>

namespace moneytest {

struct MoneyCase {
  float airTime;
  int fractures;
  float distance, height;
  int money;
  const char* note;
};

inline const std::array<MoneyCase, 4> kMoneyCases = {{
    {3, 2, 50, 10, 45, "S = 1150, 47.63"},
    {5, 4, 120, 30, 140, "S = 2650, 140.99"},
    {0, 0, 0, 0, 0, "a run that never left the run-up"},
    {0.5f, 0, 5, 0, 0, "S = 75 earns under 5, which rounds away"},
}};

inline bool CompletesLevel0Goal(const MoneyCase& c) { return c.distance > 100; }

}  // namespace moneytest
