import { lazy, Suspense } from "react";
import { routePage, type PageRoute } from "./routePage";

// Each page is its own chunk, so an output page never downloads control-room code.
const ControlRoomPage = lazy(() => import("../control/ControlRoomPage"));
const OutputPage = lazy(() => import("../outputs/OutputPage"));
const RemotePage = lazy(() => import("../remote/RemotePage"));
const CloudHomePage = lazy(() => import("../cloud/CloudHomePage"));

function Page({ route }: { route: PageRoute }) {
  switch (route.page) {
    case "output":
      return <OutputPage kind={route.kind} />;
    case "remote":
      return <RemotePage />;
    case "cloud":
      return <CloudHomePage denied={route.denied} />;
    case "control":
      return <ControlRoomPage />;
  }
}

// The route is decided once per load; changing page is always a full page load.
const route = routePage(window.location);

export function App() {
  return (
    <Suspense fallback={null}>
      <Page route={route} />
    </Suspense>
  );
}
