// The keys page: F1 in the pause of a run shows the keys beyond those of the
// menus and the bar.
#pragma once

namespace shell {

// Shows the page over the picture until a key or a click, then the picture
// as it was.
void Tastenseite();

}  // namespace shell
