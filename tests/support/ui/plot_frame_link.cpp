/*
 * Installs itself as the frame link, later restores the previous one, and logs a command before
 * running it.
 */
#include "ui/plot_frame_link.h"

namespace qv7test {

PlotFrameLink::PlotFrameLink() : m_previous(GetMainFrameLink()) { SetMainFrameLink(this); }

PlotFrameLink::~PlotFrameLink() { SetMainFrameLink(m_previous == this ? nullptr : m_previous); }

void PlotFrameLink::OnCommand(int id) {
  commands.push_back(id);
  dispatcher.RunCommand(id);
}

}  // namespace qv7test
