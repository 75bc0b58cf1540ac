/*
 * Holds the unowned link to the main window and forwards three requests through it; each checks
 * for null first, so lower layers can call them without a window.
 */
#include "platform/desktop/main_frame_link.h"

namespace {
MainFrameLink* g_mainFrameLink = nullptr;
}

MainFrameLink* GetMainFrameLink() { return g_mainFrameLink; }
void SetMainFrameLink(MainFrameLink* link) { g_mainFrameLink = link; }

void SetMainFrameView(int type) {
  if (g_mainFrameLink) g_mainFrameLink->SetViewType(type);
}

void RefreshMainFrameViews() {
  if (g_mainFrameLink) g_mainFrameLink->OnRefreshViews();
}

void RequestMapViewerLaunch() {
  if (g_mainFrameLink) g_mainFrameLink->LaunchMapViewer();
}
