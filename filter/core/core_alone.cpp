// The filter core with nothing of the cell readers: linking every part of
// the core into this program fails when the core calls into filter/cells.
int main() { return 0; }
