#include "ui/shop_standins.h"

void shop_buy(int) {}
