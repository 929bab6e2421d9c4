// Number fonts: the character maps of the HUD and screens, and the bitmap font of the scene markers.

#include "Registry.h"

namespace artgen {

void addFontArt(Registry& r)
{
    const std::string digits = "0123456789";
    const Color gold = palette::gold, white = palette::white;
    // The kill-gold map starts at '/', drawn as a plus sign in front of the amount.
    r.charMap({"num/gain_gold.png", 30, 53, '/', "+" + digits, gold});
    r.charMap({"num/goldNum.png", 12, 16, '0', digits, gold});
    r.charMap({"num/countdownNum.png", 75, 105, '1', "123456789", white});
    r.charMap({"num/propNum.png", 10, 16, '0', digits, white});
    // ':' follows '9' and is drawn as a comma, so "12:500" reads 12,500.
    r.charMap({"num/gold_num.png", 19, 21, '0', digits + ",", gold});
    r.charMap({"num/doublekillNum.png", 35, 40, '0', digits, palette::fire});
    r.charMap({"num/bdoubleKillNum.png", 35, 40, '0', digits, palette::fire});
    r.charMap({"num/small_goldNum.png", 12, 20, '0', digits, gold});
    r.bitmapFont({"num/num__1.fnt", digits, 28, white});
}

} // namespace artgen
