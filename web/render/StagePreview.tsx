// The stage scaled to the width of its container, for previews and thumbnails.
import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { stageLayer } from "./layers";
import { STAGE_WIDTH } from "./stage";

const PREVIEW_RADIUS = "0.75rem";

export function StagePreview({
  children,
  rounded = true,
  className,
  style,
}: {
  children: ReactNode;
  rounded?: boolean;
  className?: string;
  style?: CSSProperties;
}) {
  const box = useRef<HTMLDivElement>(null);
  const [scale, setScale] = useState(0);

  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    const observer = new ResizeObserver((entries) => {
      const width = entries[entries.length - 1].contentRect.width;
      setScale(width / STAGE_WIDTH);
    });
    observer.observe(el);
    return () => observer.disconnect();
  }, []);

  return (
    <div
      ref={box}
      className={className}
      style={{
        position: "relative",
        width: "100%",
        aspectRatio: "16 / 9",
        overflow: "hidden",
        borderRadius: rounded ? PREVIEW_RADIUS : undefined,
        ...style,
      }}
    >
      {scale > 0 && (
        <div data-stage="" style={stageLayer(`scale(${scale})`)}>
          {children}
        </div>
      )}
    </div>
  );
}
