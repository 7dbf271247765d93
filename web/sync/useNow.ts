// The page clock as a React value, refreshed every interval.
import { useEffect, useState } from "react";
import { DEFAULT_TICK_MS, NowTicker } from "./nowTicker";

export function useNow(intervalMs: number = DEFAULT_TICK_MS): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const ticker = new NowTicker(intervalMs);
    const off = ticker.subscribe(() => setNow(ticker.now));
    setNow(ticker.now);
    return off;
  }, [intervalMs]);
  return now;
}
