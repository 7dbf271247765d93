import { lazy, Suspense } from "react";
import type { ReactRoute } from "./mountApp";

// Each page is its own chunk, so an output page never downloads control-room code.
const ControlRoomPage = lazy(() => import("../control/ControlRoomPage"));
const OutputPage = lazy(() => import("../outputs/OutputPage"));
const RemotePage = lazy(() => import("../remote/RemotePage"));
const CloudHomePage = lazy(() => import("../cloud/CloudHomePage"));

function Page({ route }: { route: ReactRoute }) {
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

export function App({ route }: { route: ReactRoute }) {
  return (
    <Suspense fallback={null}>
      <Page route={route} />
    </Suspense>
  );
}
