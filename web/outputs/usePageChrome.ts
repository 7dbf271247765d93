// The page around an output: its title, transparency, hidden pointer and full-screen toggle.
import { useEffect, useLayoutEffect } from "react";

const POINTER_HIDDEN_CLASS = "tvl-pointer-hidden";
const TRANSPARENT_CLASS = "transparent";

export function usePageChrome(title: string, transparent: boolean, hidePointer: boolean): void {
  useEffect(() => {
    document.title = title;
  }, [title]);

  // Before the first paint: a browser source must never show a frame of the dark page
  // background, nor a projector a pointer.
  useLayoutEffect(() => {
    document.body.classList.toggle(TRANSPARENT_CLASS, transparent);
    return () => document.body.classList.remove(TRANSPARENT_CLASS);
  }, [transparent]);

  useLayoutEffect(() => {
    const root = document.documentElement;
    root.classList.toggle(POINTER_HIDDEN_CLASS, hidePointer);
    return () => root.classList.remove(POINTER_HIDDEN_CLASS);
  }, [hidePointer]);

  useEffect(() => {
    const toggle = () => {
      try {
        const request = document.fullscreenElement
          ? document.exitFullscreen()
          : document.documentElement.requestFullscreen();
        // Refusals (no user gesture, a browser source without full screen) are ignored.
        void Promise.resolve(request).catch(() => undefined);
      } catch {
        // Engines without the Fullscreen interface throw instead.
      }
    };
    document.addEventListener("dblclick", toggle);
    return () => document.removeEventListener("dblclick", toggle);
  }, []);
}
