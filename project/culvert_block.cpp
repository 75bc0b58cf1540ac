// Placeholder bodies: the culvert block's cards are read and written by the culvert-block
// module; until it lands a crossing is read and written without its culverts.
#include "project/culvert_block.h"

void ReadCulvertCard(ProjectCardToken token, std::string& rest, FILE* file, ECrossing& crossing,
                     EQV7CulvertCalcs& culvert, ProjectReaderState& state) {
  (void)token;
  (void)rest;
  (void)file;
  (void)crossing;
  (void)culvert;
  (void)state;
}

void WriteCulvertBlocks(FILE* file, ECrossing& crossing) {
  (void)file;
  (void)crossing;
}

// Weak, so the shape-conversion module's definition takes its place once it is linked.
__attribute__((weak)) void LoadIrregularShapeCoordinates(ECrossing& crossing) { (void)crossing; }
