import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeBrowser } from "../../sync/page/testing/fakeBrowser";
import { deleteRequest } from "./deleteMedia";
import { uploadRequest } from "./sendMedia";

afterEach(() => vi.unstubAllGlobals());

describe("uploadRequest", () => {
  it("goes to the local relay's /api/media without credentials", () => {
    fakeBrowser("http://192.168.1.23:8080/");
    expect(uploadRequest()).toEqual({ url: "http://192.168.1.23:8080/api/media", headers: {} });
  });

  it("in a cloud room goes to the room's media with the control key", () => {
    fakeBrowser("https://cloud.example/r/room12345678/#k=c_control", { cloud: true });
    expect(uploadRequest()).toEqual({
      url: "https://cloud.example/api/r/room12345678/media",
      headers: { authorization: "Bearer c_control" },
    });
  });
});

describe("deleteRequest", () => {
  const name = "0123456789abcdef0123456789abcdef.png";
  it("goes to the local relay's file under /api/media", () => {
    fakeBrowser("http://192.168.1.23:8080/");
    expect(deleteRequest(`/media/${name}`)).toEqual({
      url: `http://192.168.1.23:8080/api/media/${name}`,
      headers: {},
    });
  });

  it("in a cloud room goes to the room's file with the control key", () => {
    fakeBrowser("https://cloud.example/r/room12345678/#k=c_control", { cloud: true });
    expect(deleteRequest(`/media/room12345678/${name}`)).toEqual({
      url: `https://cloud.example/api/r/room12345678/media/${name}`,
      headers: { authorization: "Bearer c_control" },
    });
  });

  it("has nothing to delete for an address that is not a stored file", () => {
    fakeBrowser("http://192.168.1.23:8080/");
    expect(deleteRequest("https://example.org/photo.png")).toBeNull();
    expect(deleteRequest("/media/")).toBeNull();
  });
});
