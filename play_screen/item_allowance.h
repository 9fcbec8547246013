// Whether an item's button opens its popup now: the game allows a use, the
// stock holds one, and item 3 needs a tap already spent.
#pragma once

// `item` is 1 to 4.
bool ItemAvailable(int item);
