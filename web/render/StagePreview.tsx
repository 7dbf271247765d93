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
  scale: knownScale,
}: {
  children: ReactNode;
  rounded?: boolean;
  className?: string;
  style?: CSSProperties;
  /**
   * The scale when the caller already knows the width (a grid of equal thumbnails measures it
   * once): the stage is then drawn in the first frame, without observing the box.
   */
  scale?: number;
}) {
  const box = useRef<HTMLDivElement>(null);
  const [measured, setScale] = useState(0);
  const scale = knownScale ?? measured;
  const fixed = knownScale !== undefined;

  useLayoutEffect(() => {
    const el = box.current;
    if (!el || fixed) return;
    const observer = new ResizeObserver((entries) => {
      const width = entries[entries.length - 1].contentRect.width;
      setScale(width / STAGE_WIDTH);
    });
    observer.observe(el);
    return () => observer.disconnect();
  }, [fixed]);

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
