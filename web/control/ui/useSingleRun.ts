// A button that creates something creates it once: the second click of a double click, and any
// click while the first run is still being saved, are ignored.
import { useCallback, useRef } from "react";

export type SingleRun = (run: () => unknown) => (event: { detail: number }) => void;

export function useSingleRun(): SingleRun {
  const running = useRef(false);
  return useCallback(
    (run) => (event) => {
      // `detail` counts the clicks of a multiple click; a keyboard press gives 0.
      if (event.detail > 1 || running.current) return;
      running.current = true;
      void Promise.resolve(run()).finally(() => {
        running.current = false;
      });
    },
    [],
  );
}
