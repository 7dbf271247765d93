import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeBrowser } from "../../shell/testing/fakeBrowser";
import { connectLink } from "./connectLink";

afterEach(() => vi.unstubAllGlobals());

describe("connectLink", () => {
  it("is the remote or the stage display on the chosen address, and nothing without one", () => {
    fakeBrowser("http://192.168.1.23:8080/");
    const addresses = ["http://192.168.1.23:8080", "http://[fd00::2]:8080"];
    expect(connectLink(addresses, 0, "remote")).toBe("http://192.168.1.23:8080/remote");
    expect(connectLink(addresses, 1, "remote")).toBe("http://[fd00::2]:8080/remote");
    expect(connectLink(addresses, 1, "stage")).toBe("http://[fd00::2]:8080/output/stage");
    expect(connectLink(null, 0, "remote")).toBeNull();
    expect(connectLink([], 0, "stage")).toBeNull();
  });
});
