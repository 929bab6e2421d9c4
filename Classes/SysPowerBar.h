#pragma once

#include <vector>

/// The upgrade screens' power bar per level: sqrt(atk / fullAtk) x 100, so an attack of `fullAtk`
/// fills the bar.
std::vector<float> makePowerBar(const std::vector<int>& atks, float fullAtk);
