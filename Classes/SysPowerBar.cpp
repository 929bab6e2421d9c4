/*
 * Scales attacks to bar percentages in list order; a quarter of fullAtk gives 50, not 25.
 */
#include "SysPowerBar.h"

#include <cmath>

std::vector<float> makePowerBar(const std::vector<int>& atks, float fullAtk)
{
    std::vector<float> bar;
    bar.reserve(atks.size());
    for (int atk : atks)
        bar.push_back(std::sqrt(static_cast<float>(atk) / fullAtk) * 100.0f);
    return bar;
}
