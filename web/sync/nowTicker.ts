// The page clock: the current time, read again every interval, for timers and countdowns.

export const DEFAULT_TICK_MS = 250;

export class NowTicker {
  now: number = Date.now();
  private timer: ReturnType<typeof setInterval> | undefined;
  private readonly listeners = new Set<() => void>();

  constructor(readonly intervalMs: number = DEFAULT_TICK_MS) {}

  /** The clock runs only while someone listens. */
  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    if (!this.timer) {
      this.now = Date.now();
      this.timer = setInterval(() => this.tick(), this.intervalMs);
    }
    return () => {
      this.listeners.delete(listener);
      if (this.listeners.size === 0) this.stop();
    };
  }

  private tick(): void {
    this.now = Date.now();
    for (const listener of [...this.listeners]) listener();
  }

  private stop(): void {
    clearInterval(this.timer);
    this.timer = undefined;
  }
}
