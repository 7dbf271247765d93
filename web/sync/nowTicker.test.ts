import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { NowTicker } from "./nowTicker";

beforeEach(() => {
  vi.useFakeTimers({ now: 1_000_000 });
});
afterEach(() => {
  vi.useRealTimers();
});

it("reads the time again every 250 ms by default and only while someone listens", () => {
  const ticker = new NowTicker();
  const seen: number[] = [];
  const off = ticker.subscribe(() => seen.push(ticker.now));
  vi.advanceTimersByTime(1_000);
  expect(seen).toEqual([1_000_250, 1_000_500, 1_000_750, 1_001_000]);
  off();
  expect(vi.getTimerCount()).toBe(0);
});

it("follows the interval it is given", () => {
  const ticker = new NowTicker(500);
  const listener = vi.fn();
  ticker.subscribe(listener);
  vi.advanceTimersByTime(1_499);
  expect(listener).toHaveBeenCalledTimes(2);
});
