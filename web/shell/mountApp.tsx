import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./App";
import type { PageRoute } from "./routePage";

export type ReactRoute = Exclude<PageRoute, { page: "follow" }>;

export function mountApp(root: HTMLElement, route: ReactRoute): void {
  createRoot(root).render(
    <StrictMode>
      <App route={route} />
    </StrictMode>,
  );
}
